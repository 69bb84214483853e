#pragma once

#include "events.h"
#include "tform.h"

#include "platform/com/olevariant.h"

#include <memory>

class TButton;
class TColorBox;
class TGroupBox;
class TImage;
class TLabel;
class TOpenPictureDialog;
class TScrollBox;
class TShape;
class TSpeedButton;
class TStatusBar;
class TStringGrid;
class FormWindowPort;

namespace measure {
class Measurements;
}

// The program's one window: the picture view on the left, the side panel with
// the commands, the colour chooser, the table and the logo on the right, the
// status bar along the bottom. Each handler serves one control event.
class TForm1 : public TForm {
public:
    // Builds every control and runs FormCreate.
    TForm1();
    ~TForm1() override;

    TScrollBox* box = nullptr;
    TImage* pic = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button1 = nullptr;
    TOpenPictureDialog* opendial = nullptr;
    TShape* cercle = nullptr;
    TButton* Button2 = nullptr;
    TLabel* Label1 = nullptr;
    TShape* refmark = nullptr;
    TStringGrid* gril = nullptr;
    TShape* rectsel = nullptr;
    TImage* Image1 = nullptr;
    TButton* comsupp = nullptr;
    TColorBox* colbox = nullptr;
    TStatusBar* bar = nullptr;
    TSpeedButton* cometalon = nullptr;

    void Button1Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void onpicup(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void onpicdown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ongrilclick(TObject* Sender);
    void Button2Click(TObject* Sender);
    void comsuppClick(TObject* Sender);
    void colboxChange(TObject* Sender);
    void markdown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void onpicmove(TObject* Sender, TShiftState Shift, int X, int Y);
    void onrobclick(TObject* Sender);
    void cometalonClick(TObject* Sender);

    // The measurement state the handlers work on.
    const measure::Measurements& measurements() const { return *measurements_; }

private:
    void createControls();
    void wireEvents();
    void setTabOrder();

    std::unique_ptr<FormWindowPort> port_;
    std::unique_ptr<measure::Measurements> measurements_;
};

// The main window, set as soon as it exists.
extern TForm1* Form1;

// The spreadsheet application and workbook of the last export.
extern OleVariant xlapp;
extern OleVariant xlbook;

// Releases the workbook, then the application, as the program ends.
void releaseAutomationReferences();
