/*
 * Builds the main window and connects its controls to the measuring rules. The constructor makes
 * the controls, then the port over them, then the rules over the port, and only then wires the
 * events and runs FormCreate. Events of the picture, the table, the markers and the delete button
 * are translated and passed to Measurements, which changes the screen through the port. Opening a
 * picture and the colour sample are handled here directly. The spreadsheet references are globals,
 * handed to the export and released on their own at the end of the program.
 */
#include "tform1.h"

#include "cursors.h"
#include "formwindowport.h"
#include "measurements.h"
#include "pictures/picture.h"
#include "resources.h"
#include "spreadsheetexport.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tgroupbox.h"
#include "timage.h"
#include "tlabel.h"
#include "topenpicturedialog.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "tstringgrid.h"
#include "weblink.h"

TForm1* Form1 = nullptr;
OleVariant xlapp;
OleVariant xlbook;

// runProgram calls this after the message loop and before CoUninitialize. Left to their
// destructors, these globals would hold their references until after COM is shut down.
void releaseAutomationReferences() {
    xlbook.Clear();
    xlapp.Clear();
}

namespace {
// Left is also the fallback: a value outside the three cases leaves the switch and is taken as
// Left.
measure::MouseButton toRulesButton(TMouseButton button) {
    switch (button) {
    case mbRight:
        return measure::MouseButton::Right;
    case mbMiddle:
        return measure::MouseButton::Middle;
    case mbLeft:
        break;
    }
    return measure::MouseButton::Left;
}

// Hands back the pointer with its own type, so a control can be made, named and stored in one
// expression.
template <class Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}
} // namespace

TForm1::TForm1() {
    createControls();
    port_ = std::make_unique<FormWindowPort>(
        FormWindowPort::Controls{box, rectsel, cercle, comsupp, bar, gril, colbox},
        [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
            markdown(sender, button, shift, x, y);
        });
    // The rules hold a reference to the port, so the port must exist first and must stay at the
    // same address for as long as they do.
    measurements_ = std::make_unique<measure::Measurements>(*port_);
    wireEvents();
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    // Must come last: FormCreate uses measurements_ and, through the port, the controls.
    DoCreate();
}

// Defined here because the header only declares the two classes held by unique_ptr, and deleting
// them needs their full definitions. Members go in reverse order, so the rules are destroyed
// before the port they refer to.
TForm1::~TForm1() = default;

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("Mesures de longueurs"));
    // The caption shows the 16 x 16 icon; the desktop's task bar picks the
    // program's 32 x 32 one from the same set.
    QIcon icon = resources::windowIcon();
    for (const QSize& size : resources::applicationIcon().availableSizes()) {
        icon.addPixmap(resources::applicationIcon().pixmap(size));
    }
    setWindowIcon(icon);
    SetPlacement(198, 107, 792, 549);

    box = named(new TScrollBox(ClientArea()), "box");
    box->setGeometry(0, 1, 650, 516);
    SetAnchors(box, akLeft | akTop | akRight | akBottom);

    // The view's children, from the bottom of the stack to the top.
    pic = named(new TImage(box), "pic");
    // As large as the part of a picture that the readers deliver.
    pic->setGeometry(0, 0, pictures::visibleLimit, pictures::visibleLimit);
    SetControlCursor(pic, crCross);

    cercle = named(new TShape(box), "cercle");
    cercle->SetShape(stCircle);
    // The rules count on the 10 x 10 size: they put the corner 5 pixels before the selected point,
    // so a point at 380 gets a circle from 375 to 384. The position given here is replaced by
    // placeCircle.
    cercle->SetBounds(625, 371, 10, 10);
    cercle->SetPen({clLime, psSolid, 1});
    cercle->SetBrush({clWhite, bsClear});
    cercle->hide();

    rectsel = named(new TShape(box), "rectsel");
    rectsel->SetShape(stRectangle);
    rectsel->SetBounds(579, 489, 26, 7);
    rectsel->SetPen({clYellow, psDot, 1});
    rectsel->SetBrush({clWhite, bsClear});
    rectsel->hide();

    GroupBox1 = named(new TGroupBox(ClientArea()), "GroupBox1");
    GroupBox1->setGeometry(654, 0, 132, 517);
    // Without akLeft the panel keeps its width and follows the right edge, while the view,
    // anchored on all sides, takes up the change in size.
    SetAnchors(GroupBox1, akTop | akRight);

    Button1 = named(new TButton(GroupBox1), "Button1");
    Button1->setGeometry(10, 12, 110, 25);
    Button1->SetCaption(QStringLiteral("Ouvrir image"));

    Label1 = named(new TLabel(GroupBox1), "Label1");
    Label1->move(19, 38);
    Label1->SetCaption(QStringLiteral("Couleur marque:"));

    refmark = named(new TShape(GroupBox1), "refmark");
    refmark->SetShape(stCircle);
    refmark->SetBounds(104, 40, 8, 8);
    refmark->SetPen({clYellow, psSolid, 1});
    refmark->SetBrush({clYellow, bsSolid});

    colbox = named(new TColorBox(GroupBox1), "colbox");
    colbox->setGeometry(13, 52, 103, 22);

    gril = named(new TStringGrid(GroupBox1), "gril");
    gril->setGeometry(15, 78, 98, 253);
    // Must agree with CellTable::columnCount. A row holds x, y, the diameter and the slot of its
    // marker, which is how a row and its marker find each other.
    gril->SetColCount(4);
    // Its row count is the rules' to set, in FormCreate.
    gril->SetDefaultColWidth(25);
    gril->SetDefaultRowHeight(24);

    comsupp = named(new TButton(GroupBox1), "comsupp");
    comsupp->setGeometry(19, 334, 88, 47);
    comsupp->SetWordWrap(true);
    // Replaced by ongrilclick, which shows the button with a caption naming the x of the selected
    // point.
    comsupp->SetCaption(QStringLiteral("comsupp"));
    comsupp->hide();

    cometalon = named(new TSpeedButton(GroupBox1), "cometalon");
    cometalon->setGeometry(20, 387, 88, 31);
    cometalon->setText(QStringLiteral("Etalonnage"));

    Button2 = named(new TButton(GroupBox1), "Button2");
    Button2->setGeometry(10, 436, 110, 25);
    Button2->SetCaption(QStringLiteral("Passer à XL"));

    Image1 = named(new TImage(GroupBox1), "Image1");
    Image1->setGeometry(43, 466, 45, 45);
    SetControlCursor(Image1, crHandPoint);

    bar = named(new TStatusBar(this), "bar");
    bar->setGeometry(0, 530, 792, 19);
    // Panels are addressed by their index in this order: onpicmove writes the pointer position to
    // 0, Button1Click the file name to 1.
    bar->AddPanel(100);
    bar->AddPanel(400);
    bar->AddPanel(50);
    AlignBottom(bar);

    // Not shown in the window; the window owns it.
    opendial = named(new TOpenPictureDialog(this), "opendial");

    setTabOrder();
}

// This member hides QWidget's static function of the same name, so the calls below must be
// qualified.
void TForm1::setTabOrder() {
    // Hidden controls are passed over, so comsupp takes its turn only while shown.
    QWidget::setTabOrder(Button1, Button2);
    // Each call puts its second control right after its first, so the pairs have to follow the
    // chain from start to end.
    QWidget::setTabOrder(Button2, gril);
    QWidget::setTabOrder(gril, comsupp);
    QWidget::setTabOrder(comsupp, colbox);
}

// Marker presses are not wired here: markers are made later, and the port gives each one the
// callback it received in the constructor.
void TForm1::wireEvents() {
    pic->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x,
                              int y) { onpicdown(sender, button, shift, x, y); };
    pic->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        onpicmove(sender, shift, x, y);
    };
    pic->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        onpicup(sender, button, shift, x, y);
    };
    gril->OnClick = [this](TObject* sender) { ongrilclick(sender); };
    comsupp->OnClick = [this](TObject* sender) { comsuppClick(sender); };
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    colbox->OnChange = [this](TObject* sender) { colboxChange(sender); };
    cometalon->OnClick = [this](TObject* sender) { cometalonClick(sender); };
    Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
    Image1->OnClick = [this](TObject* sender) { onrobclick(sender); };
}

void TForm1::FormCreate(TObject*) {
    measurements_->startState();
    {
        const QImage logo = resources::bitmap(QStringLiteral("vantel"));
        // The inner block ends the painter's life as soon as the logo is drawn.
        TImage::CanvasPainter canvas = Image1->Canvas();
        canvas.drawImage(0, 0, logo);
    }
}

void TForm1::Button1Click(TObject*) {
    if (!opendial->Execute()) {
        return;
    }
    // The name is shown only after loading, so if loading throws, the status bar keeps its earlier
    // text.
    pic->Picture().LoadFromFile(opendial->FileName());
    bar->SetPanelText(1, opendial->FileName());
}

void TForm1::onpicup(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // One gesture, one measurement: after a press made elsewhere, this release
    // finishes no gesture begun earlier on the picture.
    if (!pic->LastPressWasHere()) {
        // Forgets the remembered button, so a left or middle release adds no measurement. A right
        // release still checks for measured points nearby.
        measurements_->pressElsewhere();
    }
    measurements_->onpicup(toRulesButton(Button), X, Y);
}

void TForm1::onpicdown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    measurements_->onpicdown(toRulesButton(Button), X, Y);
}

void TForm1::ongrilclick(TObject*) {
    // The header row or a row not displayed may be passed as it is; the rules refuse both.
    measurements_->ongrilclick(gril->Row());
}

void TForm1::Button2Click(TObject*) {
    ::Button2Click(*measurements_, xlapp, xlbook);
}

void TForm1::comsuppClick(TObject*) {
    // No row is passed, because the rules remember the marker chosen in ongrilclick and look up
    // its present row.
    measurements_->comsuppClick();
}

// Only the sample changes here. Markers take the chooser's colour when they are made, so existing
// ones keep theirs.
void TForm1::colboxChange(TObject*) {
    refmark->SetBrushColor(colbox->Selected());
    refmark->SetPenColor(colbox->Selected());
}

void TForm1::markdown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    // The button is not looked at, so a press with any of them offers deletion. A sender that is
    // no marker gives slot 0, which the rules ignore.
    measurements_->markdown(port_->slotOf(Sender));
}

void TForm1::onpicmove(TObject*, TShiftState Shift, int X, int Y) {
    // Moving with another button held updates the position text but does not stretch the rubber
    // band.
    measurements_->onpicmove(Shift.contains(ssLeft), X, Y);
}

void TForm1::onrobclick(TObject*) {
    openurl(homepage);
}

void TForm1::cometalonClick(TObject*) {
    if (cometalon->Down()) {
        SetControlCursor(pic, crUpArrow);
    }
}
