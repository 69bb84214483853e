// The preview pane's dialog template and its controls, named alike by the
// template (previewpane_windows.rc) and by the pane's code. Kept clear of the
// numbers of the common dialog's own controls (dlgs.h).
#pragma once

#define PREVIEW_PANE_TEMPLATE 2000
#define PREVIEW_PANE_PICTURE 2001
#define PREVIEW_PANE_SIZE 2002
