/*
 * Builds a group box with one grid row per reference point, each holding a pixel label and two
 * millimetre boxes, and puts the two buttons below them. 始める starts a round, 点 fills the row whose
 * turn it is from a click on the image, and 対応点 turns both rows back into pixel and twip pairs
 * once both are complete. Each point's pixel is kept only in 画素_, but its place on the sheet is
 * kept only in the text boxes, so whatever the teacher types there replaces the place that the
 * click filled in.
 */
#include "位置合わせ基準点.h"

#include <QGridLayout>
#include <cmath>

#include "UiKit.h"
#include "ミリ換算.h"

位置合わせ基準点::位置合わせ基準点(QWidget* parent)
    : QGroupBox(QStringLiteral("用紙画像を2点で合わせる"), parent) {
    setObjectName(QStringLiteral("fra基準点"));
    auto* g = new QGridLayout(this);
    auto* help = new QLabel(QStringLiteral("用紙画像の上で、位置の分かっている点（枠の角など）を"
                                           "2つクリックし、用紙の左上からの位置を mm で入力して"
                                           "ください。"),
                            this);
    help->setWordWrap(true);
    g->addWidget(help, 0, 0, 1, 7);
    // Rows 1 and 2 of the grid are the two points; row 0 holds the help text and row 3 the
    // buttons. The box lambda captures i and n by reference, so it is only valid inside this pass
    // of the loop.
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        g->addWidget(new QLabel(QStringLiteral("%1点目").arg(n), this), i + 1, 0);
        lbl画素[i] = new QLabel(QStringLiteral("（未指定）"), this);
        lbl画素[i]->setObjectName(QStringLiteral("lbl画素(%1)").arg(i));
        g->addWidget(lbl画素[i], i + 1, 1);
        auto box = [&](const QString& name, const QString& caption, int column) {
            auto* t = new QLineEdit(this);
            t->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
            t->setAccessibleName(QStringLiteral("%1点目の%2 mm").arg(n, caption));
            t->setFixedWidth(70);
            uikit::数値キー欄(t);
            auto* l = new QLabel(caption, this);
            l->setBuddy(t);
            g->addWidget(l, i + 1, column);
            g->addWidget(t, i + 1, column + 1);
            return t;
        };
        txt横[i] = box(QStringLiteral("txt基準点横"), QStringLiteral("左から"), 2);
        txt縦[i] = box(QStringLiteral("txt基準点縦"), QStringLiteral("上から"), 4);
        g->addWidget(new QLabel(QStringLiteral("mm"), this), i + 1, 6);
    }
    cmd決定 = new QPushButton(QStringLiteral("合わせる"), this);
    cmd決定->setObjectName(QStringLiteral("cmd基準点決定"));
    // When a button is not auto-default, it does not become a dialog's default button on gaining
    // focus, so Enter in a box does not press it.
    cmd決定->setAutoDefault(false);
    cmd中止 = new QPushButton(QStringLiteral("やめる"), this);
    cmd中止->setObjectName(QStringLiteral("cmd基準点中止"));
    cmd中止->setAutoDefault(false);
    g->addWidget(cmd決定, 3, 4, 1, 2);
    g->addWidget(cmd中止, 3, 6);
    g->setColumnStretch(7, 1);
}

void 位置合わせ基準点::始める() {
    画素_ = {};
    次_ = 0;
    for (int i = 0; i < 2; ++i) {
        lbl画素[i]->setText(QStringLiteral("（未指定）"));
        txt横[i]->clear();
        txt縦[i]->clear();
    }
}

void 位置合わせ基準点::点(QPointF pixel, QPointF sheetTwips) {
    // 次_ alternates between the points: the first click fills point 1, the second fills point 2,
    // and a third click replaces point 1.
    const int i = 次_;
    画素_[i] = pixel;
    lbl画素[i]->setText(QStringLiteral("画像の %1, %2 画素")
                            .arg(std::lround(pixel.x()))
                            .arg(std::lround(pixel.y())));
    // Rounds to 0.1 mm: 100 twips / 56.7 is 1.7637 mm, times 10 rounds to 18, so the box shows
    // "1.8".
    auto mm = [](double twips) {
        return ミリ換算::数値文字(std::round(twips / ミリ換算::ツイップ毎ミリ * 10) / 10);
    };
    txt横[i]->setText(mm(sheetTwips.x()));
    txt縦[i]->setText(mm(sheetTwips.y()));
    次_ = 1 - i;
}

std::optional<std::pair<様式画像::対応点, 様式画像::対応点>> 位置合わせ基準点::対応点() const {
    std::array<様式画像::対応点, 2> p;
    for (int i = 0; i < 2; ++i) {
        // A box with text that is not a number is not empty, so 欄の値 reads it as 0 instead of
        // rejecting it.
        if (!画素_[i] || txt横[i]->text().isEmpty() || txt縦[i]->text().isEmpty())
            return std::nullopt;
        // Converts millimetres back to twips: "1.8" becomes 102.06 twips, which is not exactly the
        // clicked 100, because of the rounding in 点.
        p[i] = {*画素_[i], QPointF(ミリ換算::欄の値(txt横[i]->text()) * ミリ換算::ツイップ毎ミリ,
                                   ミリ換算::欄の値(txt縦[i]->text()) * ミリ換算::ツイップ毎ミリ)};
    }
    return std::pair{p[0], p[1]};
}
