#pragma once

#include <QString>
#include <QWidget>
#include <optional>

// Whether the text of a box fits the box its print item has on paper, by the
// same wrap and measure the print run uses. A box bound to an item shows
// "7/6行" (or "幅超過") at its lower right and a red frame while its text is
// too much, and updates as the teacher types.
namespace 収まり {

struct 判定結果 {
    bool 超過 = false;
    int 行数 = 1;
    int 上限 = 1;
    bool 複数行 = false;
};

// The fit of a text in an item at a font and size; nothing for an item with
// no known box.
std::optional<判定結果> 判定(const QString& item, const QString& text, const QString& font,
                             double size);

// Binds a box (QTextEdit or QLineEdit) to a print item; an empty item
// unbinds it. font and size are what the item prints with.
void 対象設定(QWidget* box, const QString& item, const QString& font, double size);

// Whether the box is bound and its text is too much now.
bool 超過中(const QWidget* box);

// The text of the box's mark ("" while it fits).
QString 印の文字(const QWidget* box);

}  // namespace 収まり
