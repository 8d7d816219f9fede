/*
 * Builds the tab of viewpoint evaluations and marks as two alternate panels, pic平成 for the older
 * forms and pic令和 for the current ones, and moves one grade of a record in and out of the panel
 * its edition needs. 表示 shows one panel, fills and enables its combos for the grade and remembers
 * the edition in 版_; 取込み and 欄 go by that edition, so a record whose edition differs from the last
 * one shown is not collected.
 */
#include "指導Aページ.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "UiKit.h"
#include "科目.h"
#include "部品.h"

using namespace 部品;

指導Aページ::指導Aページ(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pic児童Data(1)"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pic平成 = new QWidget(this);
    outer->addWidget(pic平成);
    auto* v = new QVBoxLayout(pic平成);
    auto* viewpoints = 枠(QStringLiteral("Ⅰ 観点別学習状況"), pic平成);
    auto* grid = new QGridLayout(viewpoints);
    // The empty first choice lets a viewpoint stay blank.
    const QStringList abc{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int s = 0; s < 9; ++s) {
        const auto& subject = 科目::観点科目一覧[s];
        const QString name = 科目::文字(subject.名前);
        auto* frame = new QWidget(viewpoints);
        auto* rows = new QGridLayout(frame);
        rows->setContentsMargins(4, 2, 4, 2);
        lbl観点別学習状況[s] =
            uikit::出力設定ラベル(name, QStringLiteral("観点別学習状況 ") + name, frame);
        lbl観点別学習状況[s]->setObjectName(配列名(QStringLiteral("lbl観点別学習状況"), s));
        rows->addWidget(lbl観点別学習状況[s], 0, 0, 1, 2);
        for (int i = 0; i < subject.数; ++i) {
            // Viewpoints are numbered across all subjects, so subject s owns entries 先頭 to 先頭 + 数
            // - 1 of lbl観点別, cbo観点別 and r.観点別[g].
            const int j = subject.先頭 + i;
            const QString caption = 科目::文字(科目::観点名[j]);
            lbl観点別[j] = new QLabel(caption, frame);
            lbl観点別[j]->setObjectName(配列名(QStringLiteral("lbl観点別"), j));
            lbl観点別[j]->setWordWrap(true);
            lbl観点別[j]->setFixedWidth(190);
            cbo観点別[j] =
                選択欄(配列名(QStringLiteral("cbo観点別"), j),
                       QStringLiteral("観点別 %1 %2").arg(name, caption), abc, true, frame);
            cbo観点別[j]->setFixedWidth(52);
            lbl観点別[j]->setBuddy(cbo観点別[j]);
            rows->addWidget(lbl観点別[j], i + 1, 0);
            rows->addWidget(cbo観点別[j], i + 1, 1);
        }
        rows->setRowStretch(6, 1);
        // Nine frames in a three-by-three grid: s = 4 sits at row 1, column 1.
        grid->addWidget(frame, s / 3, s % 3);
    }
    v->addWidget(viewpoints);

    auto* marks = new QGroupBox(pic平成);
    marks->setObjectName(QStringLiteral("fraⅡ 評定"));
    auto* mg = new QGridLayout(marks);
    auto* lbl2評定 = uikit::出力設定ラベル(QStringLiteral("Ⅱ 評定"), QStringLiteral("評定"), marks);
    lbl2評定->setObjectName(QStringLiteral("lbl2評定"));
    // Spans the heading column and the eight subject columns.
    mg->addWidget(lbl2評定, 0, 0, 1, 9);
    lbl評定[8] = new QLabel(QStringLiteral("評定＼学科"), marks);
    lbl評定[8]->setObjectName(QStringLiteral("lbl評定(8)"));
    mg->addWidget(lbl評定[8], 1, 0);
    lbl学年0 = new QLabel(marks);
    lbl学年0->setObjectName(QStringLiteral("lbl学年(0)"));
    lbl学年0->setAlignment(Qt::AlignCenter);
    mg->addWidget(lbl学年0, 2, 0);
    const QStringList marksList{QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("2"),
                                QStringLiteral("3")};
    for (int k = 0; k < 8; ++k) {
        const QString name = 科目::文字(科目::評定科目[k]);
        lbl評定[k] = new QLabel(name, marks);
        lbl評定[k]->setObjectName(配列名(QStringLiteral("lbl評定"), k));
        lbl評定[k]->setAlignment(Qt::AlignCenter);
        cbo評定[k] = 選択欄(配列名(QStringLiteral("cbo評定"), k), QStringLiteral("評定 ") + name,
                            marksList, true, marks);
        cbo評定[k]->setFixedWidth(56);
        mg->addWidget(lbl評定[k], 1, k + 1);
        mg->addWidget(cbo評定[k], 2, k + 1, Qt::AlignCenter);
    }
    v->addWidget(marks);
    v->addStretch();
    // The 令和 panel goes into the same outer layout, hidden until 表示 shows a current-forms record.
    令和部分を作る(outer);
    詰める(this);
}

namespace {
// k = 3 gives 令和教科名[3] and k = 4 skips to 令和教科名[5], matching the summary rows of tab 4.
QString 令和評定科目(int k) {
    // The marks follow the subjects' rows without 生活.
    return QString::fromUtf16(令和教科名[k < 4 ? k : k + 1]);
}
}  // namespace

void 指導Aページ::令和部分を作る(QVBoxLayout* outer) {
    pic令和 = new QWidget(this);
    pic令和->setObjectName(QStringLiteral("pic令和指導A"));
    pic令和->hide();
    outer->addWidget(pic令和);
    auto* v = new QVBoxLayout(pic令和);
    auto* viewpoints = 枠(QStringLiteral("Ⅰ 観点別学習状況"), pic令和);
    auto* grid = new QGridLayout(viewpoints);
    const QStringList abc{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (int p = 0; p < 令和観点数; ++p) {
        auto* caption = new QLabel(QString::fromUtf16(令和観点名[p]), viewpoints);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, p + 1);
    }
    for (int s = 0; s < 令和教科数; ++s) {
        const QString name = QString::fromUtf16(令和教科名[s]);
        lbl令和教科[s] =
            uikit::出力設定ラベル(name, QStringLiteral("令和 観点別学習状況 ") + name, viewpoints);
        lbl令和教科[s]->setObjectName(配列名(QStringLiteral("lbl令和教科"), s));
        grid->addWidget(lbl令和教科[s], s + 1, 0);
        for (int p = 0; p < 令和観点数; ++p) {
            // Row-major: subject s holds entries from s * 令和観点数 on, one per viewpoint column, the
            // order in which r.観点別学習状況[g] is read and written.
            const int j = s * 令和観点数 + p;
            cbo観点別学習状況[j] = 選択欄(
                配列名(QStringLiteral("cbo観点別学習状況"), j),
                QStringLiteral("観点別学習状況 %1 %2").arg(name, QString::fromUtf16(令和観点名[p])),
                abc, true, viewpoints);
            cbo観点別学習状況[j]->setFixedWidth(52);
            grid->addWidget(cbo観点別学習状況[j], s + 1, p + 1, Qt::AlignCenter);
        }
    }
    // Column 4, right of the viewpoint columns, takes the spare width.
    grid->setColumnStretch(4, 1);
    v->addWidget(viewpoints);

    auto* marks = 枠(QString(), pic令和);
    auto* mg = new QGridLayout(marks);
    lbl令和評定 = uikit::出力設定ラベル(QStringLiteral("Ⅱ 評定"), QStringLiteral("令和 評定"), marks);
    lbl令和評定->setObjectName(QStringLiteral("lbl令和評定"));
    mg->addWidget(lbl令和評定, 0, 0, 1, 10);
    // Unlike the 平成 marks, which start with a space and run 1 to 3, these start empty and run 3
    // down to 1.
    const QStringList marksList{QString(), QStringLiteral("3"), QStringLiteral("2"),
                                QStringLiteral("1")};
    // One fewer than the subjects, since one subject has no mark; the entry at 評定数 is the 外国語評定
    // box, as 表示 and 取込み treat it.
    for (int k = 0; k < 令和教科数 - 1; ++k) {
        const QString name = 令和評定科目(k);
        auto* label = new QLabel(name, marks);
        label->setAlignment(Qt::AlignCenter);
        cbo令和評定[k] = 選択欄(配列名(QStringLiteral("cbo令和評定"), k),
                                 QStringLiteral("評定 %1（3段階）").arg(name), marksList, true, marks);
        cbo令和評定[k]->setFixedWidth(56);
        label->setBuddy(cbo令和評定[k]);
        mg->addWidget(label, 1, k);
        mg->addWidget(cbo令和評定[k], 2, k, Qt::AlignCenter);
    }
    v->addWidget(marks);
    v->addStretch();
}

void 指導Aページ::表示(const PupilRecord& r, int g, const QString& gradeText) {
    // Remembered so that 取込み and 欄 know which panel holds the values.
    版_ = r.版;
    pic平成->setVisible(r.版 == 記録版::平成);
    pic令和->setVisible(r.版 == 記録版::令和);
    if (r.版 == 記録版::令和) {
        for (int s = 0; s < 令和教科数; ++s) {
            // A box of a subject the grade does not have still shows what is stored.
            lbl令和教科[s]->setEnabled(令和教科あり(g, s));
            for (int p = 0; p < 令和観点数; ++p) {
                const int j = s * 令和観点数 + p;
                cbo観点別学習状況[j]->setEnabled(令和教科あり(g, s));
                cbo観点別学習状況[j]->setCurrentText(r.観点別学習状況[g][j]);
            }
        }
        for (int k = 0; k < 令和教科数 - 1; ++k) {
            // The 外国語評定 box is enabled by 外国語評定あり, the others by 評定あり for their subject.
            const bool used = k == 評定数 ? 外国語評定あり(g) : 評定あり(g, k);
            cbo令和評定[k]->setEnabled(used);
            cbo令和評定[k]->setCurrentText(k == 評定数 ? r.外国語評定[g] : r.評定[g][k]);
        }
        return;
    }
    // The grade label and the 評定＼学科 heading show only from g = 2 on.
    lbl学年0->setVisible(g >= 2);
    lbl評定[8]->setVisible(g >= 2);
    lbl学年0->setText(gradeText);
    for (int j = 0; j < 観点数; ++j) {
        // A box of a viewpoint the grade does not have still shows what is stored.
        lbl観点別[j]->setEnabled(観点別あり(g, j));
        cbo観点別[j]->setEnabled(観点別あり(g, j));
        cbo観点別[j]->setCurrentText(r.観点別[g][j]);
    }
    for (int k = 0; k < 評定数; ++k) {
        lbl評定[k]->setEnabled(評定あり(g, k));
        cbo評定[k]->setEnabled(評定あり(g, k));
        cbo評定[k]->setCurrentText(r.評定[g][k]);
    }
}

void 指導Aページ::取込み(PupilRecord& r, int g) const {
    if (版_ != r.版) return;  // the page shows another edition than this record's
    if (r.版 == 記録版::令和) {
        // Disabled combos are read too, so a subject the grade lacks keeps what its combo shows.
        for (int j = 0; j < 観点別学習状況数; ++j)
            r.観点別学習状況[g][j] = cbo観点別学習状況[j]->currentText();
        for (int k = 0; k < 評定数; ++k) r.評定[g][k] = cbo令和評定[k]->currentText();
        r.外国語評定[g] = cbo令和評定[評定数]->currentText();
        return;
    }
    // The 平成 branch writes 観点別 and 評定 only; the record's 観点別学習状況 and 外国語評定 are left as they were.
    for (int j = 0; j < 観点数; ++j) r.観点別[g][j] = cbo観点別[j]->currentText();
    for (int k = 0; k < 評定数; ++k) r.評定[g][k] = cbo評定[k]->currentText();
}

QWidget* 指導Aページ::欄(const 項目情報& f) const {
    if (f.名前 == u"観点別学習状況" && f.添字 >= 0) return cbo観点別学習状況[f.添字];
    if (f.名前 == u"外国語評定") return cbo令和評定[評定数];
    // Checked before the 平成 rule below, so on the current forms "評定" maps to the 令和 mark boxes,
    // while 観点別学習状況 and 外国語評定 map whatever the edition.
    if (版_ == 記録版::令和 && f.名前 == u"評定" && f.添字 >= 0) return cbo令和評定[f.添字];
    if (f.名前 == u"観点別" && f.添字 >= 0) return cbo観点別[f.添字];
    if (f.名前 == u"評定" && f.添字 >= 0) return cbo評定[f.添字];
    return nullptr;
}
