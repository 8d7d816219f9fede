/*
 * Builds the tab in three parts: the integrated-study boxes, the 令和-only boxes for 道徳 and 外国語活動
 * with their phrase holders, and two framed lists of ○ choices for behaviour and special
 * activities. 表示 loads grade g of a record into the widgets, sets the layout for the record's form
 * through 並べる, and keeps that form in 版_. 取込み writes the widgets back for the same grade, and 欄
 * maps a field's name and index to its widget. Call 表示 before 取込み on the same record: 取込み writes
 * the 令和 boxes only when 版_ and the record are both 令和.
 */
#include "指導Bページ.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "CIniFile.h"
#include "TextWrap.h"
#include "UiKit.h"
#include "令和様式.h"
#include "収まり表示.h"
#include "出力設定スイッチ.h"
#include "定型文ファイル.h"
#include "定型文列.h"
#include "科目.h"
#include "部品.h"

using namespace 部品;

namespace {
const char16_t* const kStudy[3] = {u"学習活動", u"観点", u"評価"};
}

指導Bページ::指導Bページ(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic児童Data(2)"));
    auto* h = new QHBoxLayout(this);

    auto* study = 枠(QStringLiteral("総合的な学習の時間の記録"), this);
    auto* sg = new QGridLayout(study);
    // Each box's first width; the value is also stored on the box, so a 平成 record shown after a 令和
    // one gets this width again.
    const double widths[3] = {1515, 1395, 2115};
    QTextEdit** boxes[3] = {&txt学習活動, &txt観点, &txt評価};
    for (int i = 0; i < 3; ++i) {
        const QString caption = 科目::文字(kStudy[i]);
        // The print item set here names grade 1. 表示 replaces the label's printItem with the grade
        // shown.
        lbl総合学習記録[i] =
            uikit::出力設定ラベル(caption, caption + QStringLiteral(" 1学年"), study);
        lbl総合学習記録[i]->setObjectName(配列名(QStringLiteral("lbl総合学習記録"), i));
        uikit::学年付き項目(lbl総合学習記録[i], caption);
        *boxes[i] = uikit::複数行欄(QStringLiteral("txt") + caption, widths[i], 2235, study);
        (*boxes[i])->setAccessibleName(QStringLiteral("総合的な学習の時間 ") + caption);
        // The 平成 forms' width, for a record of those forms after one of the current ones.
        (*boxes[i])->setProperty("mizoreaEarlierWidth", widths[i]);
        sg->addWidget(lbl総合学習記録[i], 0, i, Qt::AlignCenter);
        sg->addWidget(*boxes[i], 1, i);
    }
    sg->setRowStretch(2, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(study, 0, Qt::AlignTop);

    pic令和 = new QWidget(this);
    pic令和->setObjectName(QStringLiteral("pic令和指導B"));
    pic令和->hide();
    auto* rg = new QGridLayout(pic令和);
    rg->setContentsMargins(0, 0, 0, 0);
    // Puts label, box and phrase holder in three rows from row. The box takes its screen width
    // from 令和様式 and its height from the paper frame plus 120. An item found in neither falls back
    // to 6000 by 900. Box and holder are named after the family's last word, so "特別の教科 道徳" gives
    // "txt道徳".
    auto text = [&](QLabel*& label, QTextEdit*& box, QWidget*& holder, const QString& caption,
                    const QString& family, int row) {
        label = uikit::出力設定ラベル(caption, QStringLiteral("令和 %1 1学年").arg(family), pic令和);
        label->setObjectName(QStringLiteral("lbl") + family);
        uikit::学年付き項目(label, QStringLiteral("令和 ") + family);
        const QString item = QStringLiteral("令和 %1 1学年").arg(family);
        const auto dims = 令和様式::画面用寸法(item);
        const 令和様式::項目* paper = 令和様式::項目検索(item);
        box = uikit::複数行欄(QStringLiteral("txt") + family.section(u' ', -1),
                              dims ? dims->幅 : 6000, paper ? paper->枠.height() + 120 : 900,
                              pic令和);
        box->setAccessibleName(caption);
        holder = new QWidget(pic令和);
        holder->setObjectName(QStringLiteral("fra定型文置き場_") + family.section(u' ', -1));
        new QHBoxLayout(holder);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        // The family's phrase lists under the box, which is as wide as on
        // paper: beside it the page would not fit the screen. The window
        // fills them and wires their 登　録 when it connects every column.
        if (const auto kind = 定型文::名前から(family.section(u' ', -1)))
            holder->layout()->addWidget(new 定型文列(*kind, box, holder, 3));
        rg->addWidget(label, row, 0);
        rg->addWidget(box, row + 1, 0);
        rg->addWidget(holder, row + 2, 0, Qt::AlignLeft | Qt::AlignTop);
    };
    text(lbl道徳, txt道徳, 置き場道徳_, QStringLiteral("特別の教科 道徳"),
         QStringLiteral("特別の教科 道徳"), 0);
    // Starts at row 3 because the 道徳 block takes rows 0 to 2.
    text(lbl外国語活動, txt外国語活動, 置き場外国語活動_, QStringLiteral("外国語活動の記録"),
         QStringLiteral("外国語活動"), 3);
    left->addWidget(pic令和, 0, Qt::AlignTop);
    // Empty at first. 並べる moves the two frames in here for a 令和 record.
    下段_ = new QHBoxLayout;
    left->addLayout(下段_);
    left->addStretch();
    h->addLayout(left);

    // A group box with its title across both columns in row 0, then one label and combo pair per
    // name in row n+1. Each combo offers an empty entry or ○. combos needs at least names.size()
    // slots.
    auto list = [&](const QString& frameCaption, const QString& item, const QString& labelName,
                    auto& combos, const auto& names, const QString& arrayName) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fra") + frameCaption);
        auto* g = new QGridLayout(frame);
        auto* title = uikit::出力設定ラベル(frameCaption, item, frame);
        title->setObjectName(labelName);
        g->addWidget(title, 0, 0, 1, 2);
        for (size_t n = 0; n < names.size(); ++n) {
            const QString caption = 科目::文字(names[n]);
            auto* label = new QLabel(caption, frame);
            combos[n] =
                選択欄(配列名(arrayName, static_cast<int>(n)), frameCaption + u' ' + caption,
                       {QString(), QStringLiteral("○")}, true, frame);
            combos[n]->setFixedWidth(52);
            label->setBuddy(combos[n]);
            g->addWidget(label, static_cast<int>(n) + 1, 0);
            g->addWidget(combos[n], static_cast<int>(n) + 1, 1);
        }
        return frame;
    };
    右列_ = new QVBoxLayout;
    fra行動_ = list(QStringLiteral("行動の記録"), QStringLiteral("行動記録"),
                    QStringLiteral("lbl行動記録"), cbo行動記録, 科目::行動記録名,
                    QStringLiteral("cbo行動記録"));
    fra特別活動_ = list(QStringLiteral("特別活動の記録"), QStringLiteral("特別活動"),
                        QStringLiteral("lbl特別活動"), cbo特別活動, 科目::特別活動名,
                        QStringLiteral("cbo特別活動"));
    右列_->addWidget(fra行動_);
    右列_->addWidget(fra特別活動_);
    右列_->addStretch();
    h->addLayout(右列_);
    h->addStretch();
    詰める(this);
}

void 指導Bページ::並べる(bool reiwa) {
    // The current forms' boxes are as wide as on paper: the lists of
    // behaviour and activities go under them, side by side, and come back
    // to the right for a 平成 record.
    QBoxLayout* to = reiwa ? static_cast<QBoxLayout*>(下段_) : 右列_;
    // Already in place, so repeated calls leave the layouts unchanged.
    if (to->indexOf(fra行動_) >= 0) return;
    QBoxLayout* from = reiwa ? 右列_ : static_cast<QBoxLayout*>(下段_);
    for (QWidget* frame : {fra行動_, fra特別活動_}) from->removeWidget(frame);
    to->insertWidget(0, fra行動_, 0, Qt::AlignTop);
    to->insertWidget(1, fra特別活動_, 0, Qt::AlignTop);
    // Adds the stretch only once. On the first 令和 record, 下段_ goes from 0 to 2 items and gets its
    // stretch (3). Back on 平成 it keeps only the stretch (1). On the next 令和 record the frames go
    // in at 0 and 1 before that stretch (3), so no second stretch is added.
    if (reiwa && 下段_->count() == 2) 下段_->addStretch();
}

// Looks up by the family's last word only. Any other family gives null.
QWidget* 指導Bページ::定型文置き場(const QString& family) const {
    if (family == u"道徳") return 置き場道徳_;
    if (family == u"外国語活動") return 置き場外国語活動_;
    return nullptr;
}

void 指導Bページ::表示(const PupilRecord& r, int g, CIniFile& print, const QString& defFont,
                       double defSize) {
    版_ = r.版;
    const bool reiwa = r.版 == 記録版::令和;
    pic令和->setVisible(reiwa);
    並べる(reiwa);
    // One-based for the item names: g = 0 gives "1".
    const QString n = QString::number(g + 1);
    QTextEdit* boxes[3] = {txt学習活動, txt観点, txt評価};
    const QString* texts[3] = {&r.学習活動[g], &r.観点[g], &r.評価[g]};
    for (int i = 0; i < 3; ++i) {
        // For example, g = 2 on a 令和 record gives "令和 学習活動 3学年", and on a 平成 record "学習活動 3学年".
        const QString item = (reiwa ? QStringLiteral("令和 ") : QString()) + 科目::文字(kStudy[i]) +
                             u' ' + n + QStringLiteral("学年");
        lbl総合学習記録[i]->setProperty("printItem", item);
        lbl総合学習記録[i]->setAccessibleName(QStringLiteral("印刷設定: ") + item);
        uikit::学年付き項目(lbl総合学習記録[i],
                            (reiwa ? QStringLiteral("令和 ") : QString()) + 科目::文字(kStudy[i]));
        if (reiwa) {
            uikit::令和欄設定(boxes[i], print, item);
        } else {
            uikit::複数行幅設定(boxes[i], boxes[i]->property("mizoreaEarlierWidth").toDouble());
            // The 観点 box (i == 1) gets no default font name, unlike the other two.
            uikit::印刷項目フォント設定(boxes[i], print, item, i == 1 ? QString() : defFont,
                                        defSize);
            const QFont f = boxes[i]->font();
            収まり::対象設定(boxes[i], item, print.GetString(QStringLiteral("Font"),
                                                             i == 1 ? QString() : defFont, item),
                             f.pointSizeF());
        }
        const bool used = g >= 2;  // the integrated study starts in grade 3
        boxes[i]->setEnabled(used);
        QPalette p = boxes[i]->palette();
        p.setColor(QPalette::Base, used ? palette().color(QPalette::Base) : QColor(192, 192, 192));
        boxes[i]->setPalette(p);
        // Grades 1 and 2 show an empty box. 取込み does not write those grades, so their stored text
        // stays.
        uikit::複数行設定(boxes[i], used ? *texts[i] : QString());
    }
    for (int m = 0; m < 特別活動数; ++m) cbo特別活動[m]->setCurrentText(r.特別活動[g][m]);
    for (int k = 0; k < 行動記録数; ++k) cbo行動記録[k]->setCurrentText(r.行動記録[g][k]);
    // A 平成 record stops here. Its 令和 boxes stay hidden with pic令和 and keep whatever they held.
    if (!reiwa) return;
    struct 文欄 {
        QLabel* label;
        QTextEdit* box;
        QString family;
        const QString& text;
        bool used;
    };
    // 道徳 is used in every grade; 外国語活動 only where 外国語活動あり(g) holds. Unlike the study boxes, a box
    // of an unused grade still shows its stored text.
    for (const 文欄& t : {文欄{lbl道徳, txt道徳, QStringLiteral("特別の教科 道徳"), r.道徳[g], true},
                          文欄{lbl外国語活動, txt外国語活動, QStringLiteral("外国語活動"),
                               r.外国語活動[g], 外国語活動あり(g)}}) {
        // g = 3 gives "令和 外国語活動 4学年".
        const QString item = QStringLiteral("令和 %1 %2学年").arg(t.family, n);
        t.label->setProperty("printItem", item);
        t.label->setAccessibleName(QStringLiteral("印刷設定: ") + item);
        uikit::令和欄設定(t.box, print, item);
        // A grade without the item keeps what is stored and shows it greyed.
        t.box->setEnabled(t.used);
        QPalette p = t.box->palette();
        p.setColor(QPalette::Base, t.used ? palette().color(QPalette::Base) : QColor(192, 192, 192));
        t.box->setPalette(p);
        uikit::複数行設定(t.box, t.text);
    }
}

void 指導Bページ::取込み(PupilRecord& r, int g) const {
    // Both checks are needed: the boxes hold this record's text only if 表示 last showed a 令和 record
    // and this record is 令和.
    if (版_ == 記録版::令和 && r.版 == 記録版::令和) {
        r.道徳[g] = uikit::複数行取込み(txt道徳, r.道徳[g]);
        // A greyed grade is not read back, so its stored text is kept.
        if (外国語活動あり(g)) r.外国語活動[g] = uikit::複数行取込み(txt外国語活動, r.外国語活動[g]);
    }
    if (g >= 2) {
        r.学習活動[g] = uikit::複数行取込み(txt学習活動, r.学習活動[g]);
        r.観点[g] = uikit::複数行取込み(txt観点, r.観点[g]);
        r.評価[g] = uikit::複数行取込み(txt評価, r.評価[g]);
    }
    // The choices are written for every grade, whichever form is shown.
    for (int m = 0; m < 特別活動数; ++m) r.特別活動[g][m] = cbo特別活動[m]->currentText();
    for (int k = 0; k < 行動記録数; ++k) r.行動記録[g][k] = cbo行動記録[k]->currentText();
}

QWidget* 指導Bページ::欄(const 項目情報& f) const {
    if (f.名前 == u"道徳") return txt道徳;
    if (f.名前 == u"外国語活動") return txt外国語活動;
    if (f.名前 == u"学習活動") return txt学習活動;
    if (f.名前 == u"観点") return txt観点;
    if (f.名前 == u"評価") return txt評価;
    // f.添字 indexes the combo array directly. A negative index gives null.
    if (f.名前 == u"特別活動" && f.添字 >= 0) return cbo特別活動[f.添字];
    if (f.名前 == u"行動記録" && f.添字 >= 0) return cbo行動記録[f.添字];
    return nullptr;
}
