/*
 * Turns an opened picture into a resized JPEG. savePicture maps an extension to a Qt image encoder
 * and writes the image. PictureEditor keeps the opened original, the target width and height, and
 * the quality index, all set from the UI. chooseSize, setWidthText and setHeightText change the
 * target size, and scaled stretches the original to it. save flattens any transparency onto white
 * and hands the result to savePicture with the ".jpg" extension. Every refusal is told through the
 * Prompt given at construction, which is held by reference and so must outlive the editor.
 */
#include "tools/PictureEditor.h"

#include "core/Prompt.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace merxa {

namespace {

// Maps a Qt writer error to the Chinese text shown to the user; UnknownError and any other value
// fall to the generic text.
QString writerErrorText(QImageWriter::ImageWriterError error)
{
    switch (error) {
    case QImageWriter::DeviceError:
        return QStringLiteral("无法写入文件（文件夹不存在、没有写入权限或磁盘已满）。");
    case QImageWriter::UnsupportedFormatError:
        return QStringLiteral("不支持该图片格式。");
    case QImageWriter::InvalidImageError:
        return QStringLiteral("图片无效，无法保存。");
    default:
        return QStringLiteral("未知错误。");
    }
}

} // namespace

// The extension is matched case-insensitively, so ".JPG" becomes "jpeg". An unknown extension, an
// encoder missing from this Qt build or a null image fails before anything is written. errorNumber
// carries the QImageWriter::ImageWriterError value, and 0 on success.
PictureSaveResult savePicture(const QImage& image, const QString& path, const QString& extension, int quality,
                              int colorDepth, int compression)
{
    const QString ext = extension.toLower();
    QByteArray format;
    if (ext == QLatin1String(".jpg"))
        format = "jpeg";
    else if (ext == QLatin1String(".png"))
        format = "png";
    else if (ext == QLatin1String(".tiff"))
        format = "tiff";
    else if (ext == QLatin1String(".bmp"))
        format = "bmp";
    // supportedImageFormats depends on the Qt image plugins that are installed, so a known
    // extension such as ".tiff" can still be refused here.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return {false, int(QImageWriter::UnsupportedFormatError), writerErrorText(QImageWriter::UnsupportedFormatError)};
    if (image.isNull())
        return {false, int(QImageWriter::InvalidImageError), writerErrorText(QImageWriter::InvalidImageError)};

    // The extension text only picks the encoder; the file keeps the path as chosen.
    QImageWriter writer(path, format);
    // A separate QImage, so the 24-bit conversion below replaces only this one and leaves the
    // caller's image as it was.
    QImage out = image;
    if (format == "jpeg") {
        // Out-of-range quality is clamped: 150 becomes 100 and -5 becomes 0.
        writer.setQuality(qBound(0, quality, 100));
    } else if (format == "tiff") {
        // 6 is "no compression"; anything else asks for the encoder's LZW.
        writer.setCompression(compression == 6 ? 0 : 1);
        // Any other colour depth writes the image in its own pixel format.
        if (colorDepth == 24)
            out = image.convertToFormat(QImage::Format_RGB888);
    }
    if (!writer.write(out))
        return {false, int(writer.error()), writerErrorText(writer.error())};
    return {true, 0, {}};
}

PictureEditor::PictureEditor(Prompt& prompt)
    : m_prompt(prompt)
{
}

const QList<PictureSize>& PictureEditor::sizes()
{
    static const QList<PictureSize> list{
        {QStringLiteral("60 X 60"), 60, 60},    {QStringLiteral("130 X 130"), 130, 130},
        {QStringLiteral("180 X 180"), 180, 180}, {QStringLiteral("240 X 240"), 240, 240},
        {QStringLiteral("430 X 430"), 430, 430}, {QStringLiteral("自定义..."), 0, 0},
    };
    return list;
}

const QList<PictureQuality>& PictureEditor::qualities()
{
    static const QList<PictureQuality> list{
        {QStringLiteral("一般"), 60},
        {QStringLiteral("中等"), 80},
        {QStringLiteral("高清"), 100},
    };
    return list;
}

QString PictureEditor::openFilter()
{
    return QStringLiteral("图片文件 (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff);;"
                          "JPEG (*.jpg *.jpeg);;PNG (*.png);;GIF (*.gif);;BMP (*.bmp);;TIFF (*.tif *.tiff)");
}

bool PictureEditor::open(const QString& path)
{
    // On failure the message is shown and m_original and m_path keep their values, so a bad file
    // never clears a picture that is already open.
    QImageReader reader(path);
    // The content decides the format, whatever the file is called.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_prompt.message(QStringLiteral("无法打开该图片。"));
        return false;
    }
    // The original is kept unscaled, so every size change rescales from it and not from an earlier
    // result.
    m_original = image;
    m_path = path;
    return true;
}

// Out-of-range indices are ignored. Choosing the custom entry only moves the index: the sides keep
// the last preset's values, so 240 X 240 followed by custom leaves 240 and 240 ready to edit.
void PictureEditor::chooseSize(int index)
{
    if (index < 0 || index >= sizes().size())
        return;
    m_sizeIndex = index;
    const PictureSize& s = sizes().at(index);
    if (!s.isCustom()) {
        m_width = s.width;
        m_height = s.height;
    }
}

// Shared by both sides. Empty or blank text counts as 0 and is accepted. Non-digits, negatives and
// values over max show rangeMessage and leave side unchanged; with max 600, "601" is refused and
// "" sets 0.
bool PictureEditor::setSide(const QString& text, int max, const QString& rangeMessage, int& side)
{
    const QString t = text.trimmed();
    bool ok = true;
    const int value = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!ok || value < 0 || value > max) {
        m_prompt.message(rangeMessage, QStringLiteral("Merxa"));
        return false;
    }
    side = value;
    return true;
}

bool PictureEditor::setWidthText(const QString& text)
{
    return setSide(text, MaxWidth, QStringLiteral("图片宽度值应界于0和600之间。"), m_width);
}

bool PictureEditor::setHeightText(const QString& text)
{
    return setSide(text, MaxHeight, QStringLiteral("图片高度值应界于0和500之间。"), m_height);
}

// Out-of-range ids are ignored, which keeps m_qualityIndex a valid index for quality().
void PictureEditor::chooseQuality(int index)
{
    if (index >= 0 && index < qualities().size())
        m_qualityIndex = index;
}

// IgnoreAspectRatio lets a 400 X 200 original become a 180 X 180 square. The null result for no
// picture or a 0 side is what makes placePreview clear the preview.
QImage PictureEditor::scaled() const
{
    if (m_original.isNull() || m_width <= 0 || m_height <= 0)
        return {};
    return m_original.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool PictureEditor::save(const QString& path)
{
    if (!hasPicture()) {
        m_prompt.message(QStringLiteral("请先打开原图片。"));
        return false;
    }
    if (m_width <= 0 || m_height <= 0) {
        m_prompt.message(QStringLiteral("图片的宽度和高度都应大于0。"));
        return false;
    }
    QImage picture = scaled();
    if (picture.hasAlphaChannel()) {
        // JPEG has no transparency: see-through parts become white, not black.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = flat;
    }
    // The extension is fixed to ".jpg" whatever name the user gave, so a path ending in .png still
    // receives JPEG data. Colour depth and compression keep their defaults.
    const PictureSaveResult r = savePicture(picture, path, QStringLiteral(".jpg"), quality());
    if (!r.ok) {
        m_prompt.message(QStringLiteral("在保存图片的过程中发生错误:\n\n错误号:  %1\n错误描述:  %2")
                             .arg(r.errorNumber)
                             .arg(r.errorText),
                         QStringLiteral("错误"));
        return false;
    }
    // Only a successful write updates savedPath.
    m_savedPath = path;
    return true;
}

} // namespace merxa
