/*
 * A dialog that drives a PictureEditor. Each widget event is forwarded to the editor, and the
 * widgets are then refreshed from the editor's state, so width, height and quality live only in
 * the editor. placePreview resizes the white preview box, centres it in the fixed grey area and
 * shows the scaled picture. Messages go to the caller's Prompt or to a MessageBoxPrompt the dialog
 * owns. File names come from the replaceable chooseOpenFile and chooseSaveFile functions, which
 * default to Qt's file dialogs.
 */
#include "tools/PictureEditorWindow.h"

#include "ui/ErrorReport.h"
#include "ui/MessageBoxPrompt.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace merxa {

// m_ownPrompt is declared before m_editor, so it is built first and the editor can bind to it.
// When the caller passes a prompt, no box prompt is made and the caller's prompt must live as long
// as the dialog.
PictureEditorWindow::PictureEditorWindow(Prompt* prompt, QWidget* parent)
    : QDialog(parent)
    , m_ownPrompt(prompt ? nullptr : std::make_unique<MessageBoxPrompt>(this))
    , m_editor(std::make_unique<PictureEditor>(prompt ? *prompt : *m_ownPrompt))
{
    setObjectName(QStringLiteral("frmTaoBaoPic"));
    setWindowTitle(QStringLiteral("淘宝图片编辑器"));
    setModal(true);

    // These are read only when a button is clicked, so other functions can be assigned after
    // construction.
    chooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), PictureEditor::openFilter());
    };
    chooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("保存"), QString(), QStringLiteral("JPEG 图片 (*.jpg)"));
    };

    // The grey area with the preview box centred in it.
    m_area = new QFrame(this);
    m_area->setObjectName(QStringLiteral("Picture2"));
    // Two extra pixels each way leave room for the preview's 1-pixel frame at the largest size,
    // 600 X 500.
    m_area->setFixedSize(PictureEditor::MaxWidth + 2, PictureEditor::MaxHeight + 2);
    m_area->setAutoFillBackground(true);
    QPalette grey = m_area->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    m_area->setPalette(grey);
    m_preview = new QLabel(m_area);
    m_preview->setObjectName(QStringLiteral("Picture1"));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setLineWidth(1);
    m_preview->setAutoFillBackground(true);
    QPalette white = m_preview->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    m_preview->setPalette(white);

    auto* open = new QPushButton(QStringLiteral("打开原图片..."), this);
    open->setObjectName(QStringLiteral("Command1"));
    m_openPath = new QLineEdit(this);
    m_openPath->setObjectName(QStringLiteral("Text1"));
    m_openPath->setReadOnly(true);

    auto* sizeFrame = new QGroupBox(QStringLiteral("保存图片的大小"), this);
    sizeFrame->setObjectName(QStringLiteral("Frame1"));
    m_sizes = new QComboBox(sizeFrame);
    m_sizes->setObjectName(QStringLiteral("Combo1"));
    for (const PictureSize& s : PictureEditor::sizes())
        m_sizes->addItem(s.caption);
    // Typing is limited to at most four digits, and the editor then enforces the 600 and 500
    // limits. One validator, owned by the dialog, serves both fields.
    const auto digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this);
    m_width = new QLineEdit(sizeFrame);
    m_width->setObjectName(QStringLiteral("Text3"));
    m_width->setValidator(digits);
    m_height = new QLineEdit(sizeFrame);
    m_height->setObjectName(QStringLiteral("Text4"));
    m_height->setValidator(digits);
    auto* sizeGrid = new QGridLayout(sizeFrame);
    sizeGrid->addWidget(m_sizes, 0, 0, 1, 3);
    sizeGrid->addWidget(new QLabel(QStringLiteral("宽度"), sizeFrame), 1, 0);
    sizeGrid->addWidget(m_width, 1, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("像素"), sizeFrame), 1, 2);
    sizeGrid->addWidget(new QLabel(QStringLiteral("高度"), sizeFrame), 2, 0);
    sizeGrid->addWidget(m_height, 2, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("像素"), sizeFrame), 2, 2);

    auto* qualityFrame = new QGroupBox(QStringLiteral("保存图像的质量"), this);
    qualityFrame->setObjectName(QStringLiteral("Frame2"));
    // Button ids are indices into PictureEditor::qualities(), so idClicked can be passed straight
    // to chooseQuality.
    m_quality = new QButtonGroup(this);
    auto* qualityRow = new QHBoxLayout(qualityFrame);
    for (int i = 0; i < PictureEditor::qualities().size(); ++i) {
        auto* option = new QRadioButton(PictureEditor::qualities().at(i).caption, qualityFrame);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        m_quality->addButton(option, i);
        qualityRow->addWidget(option);
    }

    auto* save = new QPushButton(QStringLiteral("生成并保存图片..."), this);
    save->setObjectName(QStringLiteral("Command2"));
    m_savePath = new QLineEdit(this);
    m_savePath->setObjectName(QStringLiteral("Text2"));
    m_savePath->setReadOnly(true);

    auto* side = new QVBoxLayout;
    side->addWidget(open);
    side->addWidget(m_openPath);
    side->addSpacing(8);
    side->addWidget(sizeFrame);
    side->addWidget(qualityFrame);
    side->addSpacing(8);
    side->addWidget(save);
    side->addWidget(m_savePath);
    side->addStretch();
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(m_area);
    outer->addLayout(side);
    // The side column takes any extra width while the grey area keeps its fixed size.
    outer->setStretch(1, 1);
    m_openPath->setMinimumWidth(240);

    // The window opens at 180 X 180, quality 中等, with an empty preview.
    m_sizes->setCurrentIndex(m_editor->sizeIndex());
    m_width->setText(QString::number(m_editor->width()));
    m_height->setText(QString::number(m_editor->height()));
    // A preset is selected at first, so both sides start disabled; sizeChosen enables them only
    // for the custom entry.
    m_width->setEnabled(false);
    m_height->setEnabled(false);
    m_quality->button(m_editor->qualityIndex())->setChecked(true);
    placePreview();

    // Signals are connected only after the initial values are set, so the setCurrentIndex above
    // does not run sizeChosen. Each handler runs inside guarded, so an exception is reported and
    // the dialog stays open.
    connect(open, &QPushButton::clicked, this, [this] { guarded(this, [this] { openPicture(); }); });
    connect(save, &QPushButton::clicked, this, [this] { guarded(this, [this] { savePicture(); }); });
    // i is captured by reference only for the synchronous call made inside guarded.
    connect(m_sizes, &QComboBox::currentIndexChanged, this, [this](int i) { guarded(this, [&] { sizeChosen(i); }); });
    // textEdited fires for typing and not for setText, so putting a value back in widthEdited does
    // not trigger the handler again.
    connect(m_width, &QLineEdit::textEdited, this, [this](const QString& t) { widthEdited(t); });
    connect(m_height, &QLineEdit::textEdited, this, [this](const QString& t) { heightEdited(t); });
    connect(m_quality, &QButtonGroup::idClicked, this, [this](int id) { m_editor->chooseQuality(id); });
}

PictureEditorWindow::~PictureEditorWindow() = default;

void PictureEditorWindow::openPicture()
{
    // An unset chooser counts as a cancel.
    const QString path = chooseOpenFile ? chooseOpenFile() : QString();
    if (path.isEmpty())
        return;
    // A refused picture leaves the path field and preview as they were; the editor has already
    // shown its message.
    if (!m_editor->open(path))
        return;
    m_openPath->setText(QDir::toNativeSeparators(path));
    placePreview();
}

void PictureEditorWindow::savePicture()
{
    const QString path = chooseSaveFile ? chooseSaveFile() : QString();
    if (path.isEmpty())
        return;
    // The path is shown before saving and stays even if the save then fails.
    m_savePath->setText(QDir::toNativeSeparators(path));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The local destructor restores the cursor on every exit, including an exception that unwinds
    // out of save to the guarded handler.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } cursor;
    // The editor itself tells the user of any failure, so the result is not needed here.
    m_editor->save(path);
}

// Both fields are rewritten from the editor: a preset puts in its own sides, and the custom entry
// shows the sides kept from before.
void PictureEditorWindow::sizeChosen(int index)
{
    m_editor->chooseSize(index);
    const bool custom = m_editor->customSize();
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    m_width->setText(QString::number(m_editor->width()));
    m_height->setText(QString::number(m_editor->height()));
    placePreview();
}

// A refused value puts the last accepted width back in the field, so typing 700 restores the
// previous 180. Accepted text, including empty text read as 0, redraws the preview, which is empty
// at 0.
void PictureEditorWindow::widthEdited(const QString& text)
{
    if (m_editor->setWidthText(text))
        placePreview();
    else
        m_width->setText(QString::number(m_editor->width()));
}

void PictureEditorWindow::heightEdited(const QString& text)
{
    if (m_editor->setHeightText(text))
        placePreview();
    else
        m_height->setText(QString::number(m_editor->height()));
}

// The box is the target size plus 2 for its frame, centred in the 602 X 502 area. For 180 X 180
// that is a 182 X 182 box at (210, 160). With no picture open it is still resized and shows as an
// empty white box of the chosen size.
void PictureEditorWindow::placePreview()
{
    const int w = m_editor->width() + 2;
    const int h = m_editor->height() + 2;
    m_preview->setFixedSize(w, h);
    m_preview->move((m_area->width() - w) / 2, (m_area->height() - h) / 2);
    const QImage picture = m_editor->scaled();
    if (picture.isNull())
        m_preview->clear();
    else
        m_preview->setPixmap(QPixmap::fromImage(picture));
}

} // namespace merxa
