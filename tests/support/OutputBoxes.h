#pragma once

// The check of a window whose Save button waits for an output: the merge-and-
// index and the stamp-and-split windows enable Save while any one of their
// output boxes is ticked.

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>

namespace fixtures {

// Ticks each output box alone, from none ticked, and expects Save enabled
// with it and disabled again once it is unticked.
inline void ExpectSaveFollowsEachOutput(const QWidget* save,
                                        std::initializer_list<QCheckBox*> outputs) {
    for (QCheckBox* box : outputs) {
        box->setChecked(true);
        EXPECT_TRUE(save->isEnabled()) << box->objectName().toStdString();
        box->setChecked(false);
        EXPECT_FALSE(save->isEnabled()) << box->objectName().toStdString();
    }
}

} // namespace fixtures
