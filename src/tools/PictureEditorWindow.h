#pragma once
// frmTaoBaoPic "淘宝图片编辑器": opens a picture, shows it stretched to the
// chosen size and saves that scaled picture as JPEG.
#include "tools/PictureEditor.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace merxa {

class Prompt;

class PictureEditorWindow : public QDialog {
    Q_OBJECT
public:
    // prompt: where messages go; null for message boxes over this window.
    explicit PictureEditorWindow(Prompt* prompt = nullptr, QWidget* parent = nullptr);
    ~PictureEditorWindow() override;

    // The file dialogs; tests replace them. An empty name means cancelled.
    std::function<QString()> chooseOpenFile;
    std::function<QString()> chooseSaveFile;

    const PictureEditor& editor() const { return *m_editor; }

private:
    void openPicture();
    void savePicture();
    void sizeChosen(int index);
    void widthEdited(const QString& text);
    void heightEdited(const QString& text);
    void placePreview();

    std::unique_ptr<Prompt> m_ownPrompt;
    std::unique_ptr<PictureEditor> m_editor;
    QFrame* m_area;
    QLabel* m_preview;
    QLineEdit* m_openPath;
    QLineEdit* m_savePath;
    QComboBox* m_sizes;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QButtonGroup* m_quality;
};

} // namespace merxa
