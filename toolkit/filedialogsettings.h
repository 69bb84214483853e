#pragma once

#include <functional>

// Qt's file dialog reads the user's settings ("QtProject", which every Qt
// program's file dialog shares) when it is made, and saves its history, its
// last folder and its layout there when it is destroyed. The program stores
// nothing, so that nothing the user did survives the window, and takes nothing
// that another program left there: the dialog is made and destroyed inside
// this, where those settings can be neither read nor written.
void withoutUserSettings(const std::function<void()>& work);
