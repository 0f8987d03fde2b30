#pragma once
// The bytes a customer pole display at the counter understands: the
// command set most serial pole displays share. One figure of up to eight
// digits on the number line, four lamps beside it saying what the figure
// is (单价, 总计, 收款, 找零), and a text line on displays that have one.
//
//   ESC @              1B 40            start afresh
//   CLR                0C               clear the display
//   ESC s n            1B 73 '0'..'4'   lamps: none, 单价, 总计, 收款, 找零
//   ESC Q A digits CR  1B 51 41 … 0D    the figure ("0-9", ".", "-")
//   ESC Q B text CR    1B 51 42 … 0D    the text line (GB18030)
#include "core/Decimal.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace merxa::poledisplay {

enum class Lamp { None = 0, Price = 1, Total = 2, Paid = 3, Change = 4 };

QByteArray reset();
QByteArray clear();
QByteArray lamp(Lamp l);
// The figure as the display shows it: two decimals, a minus sign on a return.
QByteArray figure(Decimal value);
QByteArray text(const QString& line);

// One lamp and its figure: what a scan, F8, the amount paid or the change
// sends.
QByteArray show(Lamp l, Decimal value);
// The idle display: afresh, cleared, no lamp, the welcome line when there is one.
QByteArray welcome(const QString& line);

// A command read back from the bytes (for checks and diagnostics).
struct Command {
    enum Kind { Reset, Clear, Lamp, Figure, Text, Unknown } kind = Unknown;
    QString value; // the lamp's digit, the figure or the text
    bool operator==(const Command&) const = default;
};
// The commands in a stream of bytes, in order; a trailing incomplete
// command is left in rest (when given) for the next read.
QList<Command> decode(const QByteArray& bytes, QByteArray* rest = nullptr);

} // namespace merxa::poledisplay
