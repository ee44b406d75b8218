/*
 * Fills a sound pop-up from TabSoundName, refusing a null menu with std::invalid_argument before
 * anything is appended.
 */
#include "controls/SoundUtil_Widgets.h"

#include "common/SoundUtil.h"

#include <QComboBox>

#include <stdexcept>

namespace SoundUtil {

void InitPmSound(QComboBox* popup) {
    if (popup == nullptr) {
        throw std::invalid_argument("SoundUtil::InitPmSound: no pop-up menu");
    }
    popup->addItems(TabSoundName());
}

} // namespace SoundUtil
