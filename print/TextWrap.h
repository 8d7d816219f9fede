#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QPaintDevice;

// The one wrap rule of a multi-line item, for the screen boxes, the print run,
// the fit check and the tool alike. Lengths are twips: a screen box is this
// box at the screen's resolution, so a text breaks where it does on paper.
namespace 折返し {

// Between a box's outer width and the width its lines wrap at (the frame and
// the inner margins of a screen box, both sides together).
inline constexpr double 余白 = 150;
// How far a stored line may reach past the wrap width and still print as one
// line: lines broken on a screen with other metrics measure a hair wider here,
// and must not gain a one-character orphan. Less than 余白, so such a line
// stays inside the box.
inline constexpr double 許容 = 120;

// The outer size of the box of a multi-line item ("総合所見 3学年", "備考"),
// nothing for an item that prints on one line.
std::optional<QSizeF> 枠(const QString& item);

// The width the lines of a box of that outer width wrap at.
inline double 行幅(double outerWidth) { return outerWidth - 余白; }

// The lines a text prints as in the font: each stored line (broken at CR LF or
// the token "&vbCrLf&") as it stands when it reaches at most width + 許容,
// else broken at width with the font's design metrics. The text itself is
// never changed. A width of 0 or less breaks nothing.
QStringList 行分け(const QString& text, const QString& font, double size, double width);
// 行分け keeps what it gave for recent texts; this forgets it (for measuring
// a first wrap).
void 控え消去();

// A device whose metrics are twips (1440 dots per inch), for measuring text
// as it lies on paper.
QPaintDevice& ツイップ面();

// How many lines of the font a box of that outer height holds.
int 行数上限(double outerHeight, const QString& font, double size);

}  // namespace 折返し
