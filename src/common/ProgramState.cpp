#include "common/ProgramState.h"

#include "common/Strings.h"
#include "common/UT.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"

ProgramState::ProgramState() : DatabaseWaitMs(platform::SqlDatabase::kBusyTimeoutMs) {}

ProgramState::~ProgramState() = default;

void ProgramState::TabPositionInit() {
    TabPosition << Strings::kTopLeft() << Strings::kTopRight() << Strings::kBottomLeft()
                << Strings::kBottomRight() << Strings::kCenter();
}

void ProgramState::CleanTempFolder() const {
    // Only a folder inside the data folder is ever emptied: an empty or
    // stray path (the working directory, a link) is refused.
    UT::EmptyTemporaryFolder(TempFolder, platform::DataFolder());
}
