// The contrast theme and the system colours the containers are painted in,
// read from the system once and again whenever the settings watch reports a
// change, and what a change does to the live containers.
#pragma once

#include "container/block_colors.h"

namespace pn {

// As last read; read first when nothing has been read since the last
// forget.
const ThemeColors& CurrentTheme();

// Reads the theme again and, when anything changed, repaints every live
// container in the new colours: the text windows get their new background
// and are told the system colours changed, as a top-level window tells its
// controls.
void FollowSystemTheme();

// Nothing watches the settings any more: the next use reads them afresh.
void ForgetSystemTheme();

// How the contrast flag is read: SystemParametersInfoW(SPI_GETHIGHCONTRAST)
// and HCF_HIGHCONTRASTON, unless a test puts in its own (Wine never reports
// a contrast theme on).
using HighContrastReader = bool (*)();
extern HighContrastReader ReadHighContrast;
bool SystemHighContrast();

}  // namespace pn
