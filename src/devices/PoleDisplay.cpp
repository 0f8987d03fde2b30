/*
 * Builds the pole display's command bytes and reads them back. The builders are small pieces that
 * join: show is a lamp plus a figure, welcome is reset, clear, the unlit lamp and an optional text
 * line, and each figure or text ends at CR. decode walks a byte stream with one cursor, emits one
 * Command per sequence it recognises, and stops at the first incomplete one so the caller can
 * prepend the rest to the next read.
 */
#include "devices/PoleDisplay.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace merxa::poledisplay {

namespace {
constexpr char ESC = 0x1B;
constexpr char CR = 0x0D;
constexpr char CLR = 0x0C;

QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), qsizetype(list.size()));
}
} // namespace

QByteArray reset()
{
    return bytes({ESC, '@'});
}

QByteArray clear()
{
    return QByteArray(1, CLR);
}

QByteArray lamp(Lamp l)
{
    // The lamp's value becomes an ASCII digit: Lamp::Total (2) sends 1B 73 '2'.
    return bytes({ESC, 's', char('0' + int(l))});
}

QByteArray figure(Decimal value)
{
    return bytes({ESC, 'Q', 'A'}) + value.toString(2).toLatin1() + CR;
}

QByteArray text(const QString& line)
{
    QStringEncoder gb("GB18030");
    // GB18030 multi-byte sequences use no byte below 0x20, so the loop below only blanks control
    // characters of the line itself.
    QByteArray body = gb.encode(line);
    // The line ends at CR: no control byte of the text may end it early.
    for (char& c : body)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return bytes({ESC, 'Q', 'B'}) + body + CR;
}

QByteArray show(Lamp l, Decimal value)
{
    return lamp(l) + figure(value);
}

QByteArray welcome(const QString& line)
{
    QByteArray out = reset() + clear() + lamp(Lamp::None);
    if (!line.trimmed().isEmpty())
        out += text(line.trimmed());
    return out;
}

QList<Command> decode(const QByteArray& bytes, QByteArray* rest)
{
    QList<Command> out;
    int i = 0;
    const int n = bytes.size();
    while (i < n) {
        const char c = bytes.at(i);
        if (c == CLR) {
            out << Command{Command::Clear, {}};
            ++i;
            continue;
        }
        if (c != ESC) {
            out << Command{Command::Unknown, QString(QChar(c))};
            ++i;
            continue;
        }
        // An ESC as the last byte is incomplete: the loop stops and the ESC stays in rest.
        if (i + 1 >= n)
            break;
        const char op = bytes.at(i + 1);
        if (op == '@') {
            out << Command{Command::Reset, {}};
            i += 2;
        } else if (op == 's') {
            if (i + 2 >= n)
                break;
            out << Command{Command::Lamp, QString(QChar(bytes.at(i + 2)))};
            i += 3;
        } else if (op == 'Q') {
            if (i + 2 >= n)
                break;
            const int end = bytes.indexOf(CR, i + 3);
            if (end < 0)
                break;
            const QByteArray body = bytes.mid(i + 3, end - i - 3);
            // Any sub-code other than 'A' is read as the text line.
            if (bytes.at(i + 2) == 'A')
                out << Command{Command::Figure, QString::fromLatin1(body)};
            else {
                QStringDecoder gb("GB18030");
                out << Command{Command::Text, gb.decode(body)};
            }
            i = end + 1;
        } else {
            out << Command{Command::Unknown, QString(QChar(op))};
            i += 2;
        }
    }
    // Example: 1B 73 32 1B 51 41 31 32 yields one Lamp command with value "2" and leaves 1B 51 41
    // 31 32 in rest, since no CR ends the figure yet.
    if (rest)
        *rest = bytes.mid(i);
    return out;
}

} // namespace merxa::poledisplay
