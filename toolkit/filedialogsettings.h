#pragma once

// Qt's file dialog keeps its history, its last folder and its layout in the
// user's settings ("QtProject") when it closes, and reads them back when it
// opens. The program stores nothing, so that nothing the user did survives the
// window: this sends those settings where nothing can be written or read.
// Call it before the first file dialog is made.
void storeNoFileDialogSettings();
