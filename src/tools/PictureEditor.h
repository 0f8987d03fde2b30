#pragma once
// The product picture editor's logic (frmTaoBaoPic without its widgets):
// the open picture, the target size (a square preset or a custom size) and
// the JPEG quality; the picture is saved scaled to the target size.
#include <QImage>
#include <QList>
#include <QString>

namespace merxa {

class Prompt;

struct PictureSize {
    QString caption; // "180 X 180"; "自定义..." for the custom size
    int width;       // 0 for the custom size
    int height;
    bool isCustom() const { return width == 0; }
};

struct PictureQuality {
    QString caption; // "中等"
    int value;       // JPEG quality 0..100
};

// Writes a picture under the path exactly as given, with the encoder
// chosen by the extension text (".jpg", ".png", ".tiff", ".bmp"; ".gif"
// cannot be written here). Quality is used by JPEG, colour depth and
// compression (6: none) by TIFF. On failure the error's number and a
// Chinese description are given back.
struct PictureSaveResult {
    bool ok = false;
    int errorNumber = 0;
    QString errorText;
};
PictureSaveResult savePicture(const QImage& image, const QString& path, const QString& extension, int quality,
                              int colorDepth = 24, int compression = 6);

class PictureEditor {
public:
    static constexpr int MaxWidth = 600;  // the grey area holding the preview
    static constexpr int MaxHeight = 500;

    explicit PictureEditor(Prompt& prompt);

    static const QList<PictureSize>& sizes();
    static const QList<PictureQuality>& qualities();
    // The file patterns the open dialog offers (the readable formats).
    static QString openFilter();

    // Opens a picture. A file that cannot be decoded is refused with a
    // message and the picture open before stays.
    bool open(const QString& path);
    bool hasPicture() const { return !m_original.isNull(); }
    QString path() const { return m_path; }
    const QImage& original() const { return m_original; }

    // The size list: a preset sets width and height; the custom entry keeps
    // the current ones and lets them be typed.
    void chooseSize(int index);
    int sizeIndex() const { return m_sizeIndex; }
    bool customSize() const { return sizes().at(m_sizeIndex).isCustom(); }
    // A typed width or height (digits; empty counts as 0). A value out of
    // range is refused with a message and the size stays.
    bool setWidthText(const QString& text);
    bool setHeightText(const QString& text);
    int width() const { return m_width; }
    int height() const { return m_height; }

    void chooseQuality(int index);
    int qualityIndex() const { return m_qualityIndex; }
    int quality() const { return qualities().at(m_qualityIndex).value; }

    // The open picture stretched to the target size (the aspect ratio is
    // not kept); a null image when nothing is open or a side is 0.
    QImage scaled() const;

    // Saves the scaled picture as JPEG at the chosen quality. Nothing open,
    // a side of 0 or a failed write are told to the user; false then.
    bool save(const QString& path);
    QString savedPath() const { return m_savedPath; }

private:
    bool setSide(const QString& text, int max, const QString& rangeMessage, int& side);

    Prompt& m_prompt;
    QString m_path;
    QImage m_original;
    int m_sizeIndex = 2;
    int m_width = 180;
    int m_height = 180;
    int m_qualityIndex = 1;
    QString m_savedPath;
};

} // namespace merxa
