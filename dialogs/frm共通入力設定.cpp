/*
 * Edits the values of the common input file and writes them back, optionally rewriting every
 * stored pupil as well. The values are the school and branch names and addresses, the 平成-style
 * admission and graduation dates, the 令和 dates with era and year, each grade's school year and
 * names, and the study texts of grades 3 to 6. Form_Load reads every value whole through 読込み,
 * which also remembers any value longer than the file's reader gives back. The grade combo swaps
 * the two multi-line boxes between per-grade copies held in 学習活動_ and 観点_. On 登録, cmd登録_Click
 * gathers the boxes, converts the 令和 dates and years, checks each field from 登録欄, writes all keys
 * in one call and, if asked, confirms value by value before calling 共通入力反映.
 */
#include "frm共通入力設定.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

#include "CIniFile.h"
#include "Cp932.h"
#include "UiKit.h"
#include "frm共通入力反映確認.h"
#include "出力設定スイッチ.h"
#include "和暦.h"
#include "部品.h"

namespace {

// Line breaks in a multi-line text are stored as the marker below, which keeps each value on one
// line of the file; the marker is 8 characters, the 8 bytes the messages count per break.
const QString 改行 = QStringLiteral("\r\n");
const QString 改行印 = QStringLiteral("&vbCrLf&");

// For example, 年キー("観点", 4) gives "観点 4学年", the key of grade 4's viewpoint text.
QString 年キー(const QString& tag, int year) { return tag + QStringLiteral(" %1学年").arg(year); }

// What the file holds for a text of the screen, and the other way round.
QString 格納形(const QString& text) {
    QString s = text;
    s.replace(改行, 改行印);
    return s;
}
QString 表示形(const QString& stored) {
    QString s = stored;
    s.replace(改行印, 改行);
    return s;
}

// The file's reader trims blanks at both ends of a value and takes off a
// pair of quotes around it. A value it would change that way goes into the
// file inside one more pair of double quotes, which the reader takes off
// again, so the text comes back exactly as typed.
QString 書込み形(const QString& value) {
    // Only spaces and tabs count as blanks here. For example, " a" has a blank edge and is written
    // wrapped in double quotes, 'x' is wrapped again because it begins and ends with the same
    // quote, and a plain a is written as it stands.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    const bool edges = !value.isEmpty() && (blank(value.front()) || blank(value.back()));
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return edges || quoted ? u'"' + value + u'"' : value;
}

// The eras every era combo offers, in this order. A stored date or year whose era is not listed is
// shown as stored, under 令和.
const QStringList 年号一覧{QStringLiteral("平成"), QStringLiteral("令和")};

// A stored date (Western year) as the boxes show it: the era of the day and
// the year within it. A year alone, or a day that does not exist, is shown as
// stored, which entry takes as a Western year.
void 日付を表示(QComboBox* era, const std::array<QLineEdit*, 3>& boxes,
                const std::array<QString, 3>& stored) {
    // These defaults stand when the three parts make no valid day or the day's era is not in the
    // list: the stored year as it stands, under 令和.
    QString year = stored[0];
    QString name = QStringLiteral("令和");
    // When the stored parts form a real day whose era is listed, the era and the year within that
    // era replace the defaults; month and day are shown as stored in either case.
    if (const auto day = 和暦::保存日付(stored[0], stored[1], stored[2]))
        if (const auto e = 和暦::日の年号(*day); e && 年号一覧.contains(e->年号)) {
            name = e->年号;
            year = 和暦::年の表記(e->年);
        }
    era->setCurrentText(name);
    uikit::欄設定(boxes[0], year);
    uikit::欄設定(boxes[1], stored[1]);
    uikit::欄設定(boxes[2], stored[2]);
}

void 年度を表示(QComboBox* era, QLineEdit* box, const QString& stored) {
    bool ok = false;
    // A stored number is taken as a Western school year. Blank or non-numeric text skips the
    // lookup and is shown unchanged under 令和.
    const int y = stored.trimmed().toInt(&ok);
    const auto e = ok ? 和暦::年度の年号(y) : std::nullopt;
    if (e && 年号一覧.contains(e->年号)) {
        era->setCurrentText(e->年号);
        uikit::欄設定(box, 和暦::年の表記(e->年));
    } else {
        era->setCurrentText(QStringLiteral("令和"));
        uikit::欄設定(box, stored);
    }
}

}  // namespace

frm共通入力設定::frm共通入力設定(共通入力設定の開き方 args, 対話& 対話先, QWidget* parent)
    : QDialog(parent), a_(std::move(args)), 対話_(対話先) {
    setObjectName(QStringLiteral("frm共通入力設定"));
    setWindowTitle(QStringLiteral("共通入力設定画面"));

    // Captions are made in the order of the index table, controls in the
    // order Tab walks them.
    auto caption = [this](int index, const QString& text, const QString& item, QWidget* parent) {
        // Each caption is stored in lbl出力設定 at its index and, when clicked, opens the print
        // settings of its item. The index, not the order of creation, is what lbl出力設定_Click and
        // the tab order rely on.
        QLabel* l = uikit::出力設定ラベル(text, item, parent);
        l->setObjectName(部品::配列名(QStringLiteral("lbl出力設定"), index));
        l->setAccessibleName(QStringLiteral("印刷設定: ") + item);
        uikit::出力設定スイッチ(l, [this, index] { lbl出力設定_Click(index); });
        lbl出力設定[index] = l;
        return l;
    };

    fra様式1 = 部品::枠(QStringLiteral("様式1"), this);
    fra様式1->setObjectName(QStringLiteral("fra様式1"));
    auto* g1 = new QGridLayout(fra様式1);

    auto dateRow = [&](QGroupBox*& frame, const QString& title, const QString& name,
                       std::array<QLineEdit*, 3>& boxes, int firstCaption, const QString& item,
                       const QString& tail) {
        // In a 平成 date row, each of the year, month and day boxes is followed by its caption. The
        // captions' indices run from firstCaption to firstCaption+2, so admission takes 4 to 6 and
        // graduation 7 to 9.
        frame = 部品::枠(title, fra様式1);
        frame->setObjectName(QStringLiteral("fra") + title);
        auto* h = new QHBoxLayout(frame);
        h->addWidget(new QLabel(QStringLiteral("平成"), frame));
        static const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"),
                                         QStringLiteral("日")};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = 部品::入力欄(部品::配列名(name, i), title + u' ' + units[i], frame, 40);
            uikit::日付欄(boxes[i]);
            h->addWidget(boxes[i]);
            h->addWidget(caption(firstCaption + i, units[i], item + u'の' + units[i], frame));
        }
        if (!tail.isEmpty()) h->addWidget(new QLabel(tail, frame));
        h->addStretch();
    };
    dateRow(fra入学年月日, QStringLiteral("入学年月日"), QStringLiteral("txt入学YMD"), txt入学YMD,
            4, QStringLiteral("入学年月日"), QStringLiteral("第1学年入学"));
    dateRow(fra卒業年月日, QStringLiteral("卒業年月日"), QStringLiteral("txt卒業YMD"), txt卒業YMD,
            7, QStringLiteral("卒業年月日"), QString());
    g1->addWidget(fra入学年月日, 0, 0);
    g1->addWidget(fra卒業年月日, 1, 0);

    auto namePair = [&](QGroupBox*& frame, const QString& title, const QString& nameCaption,
                        QLineEdit*& name, QLineEdit*& address, int firstCaption,
                        const QString& nameItem, const QString& addressItem) {
        frame = 部品::枠(title, fra様式1);
        auto* g = new QGridLayout(frame);
        name = 部品::入力欄(QStringLiteral("txt") + nameItem, nameCaption, frame);
        // The address box's name drops the last character of the name item and adds 所在地: 学校名 gives
        // txt学校所在地, and 分校名 gives txt分校所在地.
        address = 部品::入力欄(
            QStringLiteral("txt") + nameItem.left(nameItem.size() - 1) + QStringLiteral("所在地"),
            addressItem, frame);
        for (QLineEdit* box : {name, address}) {
            uikit::一行欄(box);
            box->setMinimumWidth(360);
        }
        // The name takes caption index firstCaption and the address firstCaption+1, so the school
        // takes 0 and 1 and the branch 2 and 3.
        g->addWidget(caption(firstCaption, nameCaption, nameItem, frame), 0, 0);
        g->addWidget(name, 0, 1);
        g->addWidget(caption(firstCaption + 1, QStringLiteral("所在地"), addressItem, frame), 1, 0);
        g->addWidget(address, 1, 1);
    };
    namePair(fra学校名, QStringLiteral("学校名及び所在地"), QStringLiteral("学校名"), txt学校名,
             txt学校所在地, 0, QStringLiteral("学校名"), QStringLiteral("学校の所在地"));
    fra学校名->setObjectName(QStringLiteral("fra学校名及び所在地"));
    namePair(fra分校名, QStringLiteral("分校名・所在地等"), QStringLiteral("分校名"), txt分校名,
             txt分校所在地, 2, QStringLiteral("分校名"), QStringLiteral("分校の所在地"));
    fra分校名->setObjectName(QStringLiteral("fra分校名・所在地等"));
    g1->addWidget(fra学校名, 2, 0);
    g1->addWidget(fra分校名, 3, 0);

    fra様式2 = 部品::枠(QStringLiteral("様式2"), this);
    fra様式2->setObjectName(QStringLiteral("fra様式2"));
    auto* g2 = new QGridLayout(fra様式2);
    // The combo lists grades 3 to 6, so index plus 3 is the grade shown, as cbo学年_Click and
    // Form_Load count it.
    cbo学年 = 部品::選択欄(
        QStringLiteral("cbo学年"), QStringLiteral("学年"),
        {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}, false,
        fra様式2);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(cbo学年);
    yearRow->addWidget(new QLabel(QStringLiteral("学年"), fra様式2));
    yearRow->addStretch();
    g2->addLayout(yearRow, 0, 0, 1, 2);
    // The widths of the main window's boxes, so the lines wrap where they do there.
    txt学習活動 = uikit::複数行欄(QStringLiteral("txt学習活動"), 1515, 2235, fra様式2);
    txt学習活動->setAccessibleName(QStringLiteral("学習活動"));
    txt観点 = uikit::複数行欄(QStringLiteral("txt観点"), 1395, 2235, fra様式2);
    txt観点->setAccessibleName(QStringLiteral("観点"));
    // Captions 10 and 11 belong to the study texts; lbl出力設定_Click adds the chosen grade to their
    // item.
    g2->addWidget(
        caption(10, QStringLiteral("学習活動"), QStringLiteral("共通設定 学習活動"), fra様式2), 1,
        0, Qt::AlignCenter);
    g2->addWidget(caption(11, QStringLiteral("観点"), QStringLiteral("共通設定 観点"), fra様式2), 1,
                  1, Qt::AlignCenter);
    g2->addWidget(txt学習活動, 2, 0);
    g2->addWidget(txt観点, 2, 1);
    g2->setRowStretch(3, 1);

    // The current forms' values, below: the 平成 part above keeps its look.
    fra令和 = 部品::枠(QStringLiteral("令和の様式の児童（西暦で保存）"), this);
    fra令和->setObjectName(QStringLiteral("fra令和"));
    auto* gr = new QGridLayout(fra令和);
    // The 令和 rows carry no print captions. Their year box is read on save by 和暦::日付入力 together
    // with the era chosen.
    auto eraDateRow = [&](QGroupBox*& frame, const QString& title, const QString& name,
                          QComboBox*& era, std::array<QLineEdit*, 3>& boxes, const QString& tail) {
        frame = 部品::枠(title, fra令和);
        frame->setObjectName(QStringLiteral("fra令和") + title);
        // Heard apart from the 平成 boxes of the same name.
        const QString spoken = QStringLiteral("令和の様式の") + title;
        auto* h = new QHBoxLayout(frame);
        era = 部品::選択欄(QStringLiteral("cbo") + name + QStringLiteral("年号"),
                           spoken + QStringLiteral(" 年号"), 年号一覧, false, frame);
        h->addWidget(era);
        static const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"),
                                         QStringLiteral("日")};
        for (int i = 0; i < 3; ++i) {
            boxes[i] =
                部品::入力欄(部品::配列名(QStringLiteral("txt") + name + QStringLiteral("YMD"), i),
                             spoken + u' ' + units[i], frame, 40);
            uikit::日付欄(boxes[i]);
            h->addWidget(boxes[i]);
            h->addWidget(new QLabel(units[i], frame));
        }
        if (!tail.isEmpty()) h->addWidget(new QLabel(tail, frame));
        h->addStretch();
    };
    eraDateRow(fra令和入学年月日, QStringLiteral("入学年月日"), QStringLiteral("令和入学"),
               cbo令和入学年号, txt令和入学YMD, QStringLiteral("第1学年入学"));
    eraDateRow(fra令和卒業年月日, QStringLiteral("卒業年月日"), QStringLiteral("令和卒業"),
               cbo令和卒業年号, txt令和卒業YMD, QString());
    auto* hint = new QLabel(QStringLiteral("年は「元」や西暦（2019）でも入力できます。"), fra令和);
    gr->addWidget(fra令和入学年月日, 0, 0);
    gr->addWidget(fra令和卒業年月日, 1, 0);
    gr->addWidget(hint, 2, 0);
    gr->setRowStretch(3, 1);

    fra年度 = 部品::枠(QStringLiteral("年度・校長氏名・学級担任者氏名"), fra令和);
    fra年度->setObjectName(QStringLiteral("fra年度"));
    auto* gy = new QGridLayout(fra年度);
    gy->addWidget(部品::見出し(QStringLiteral("学年"), fra年度), 0, 0);
    gy->addWidget(部品::見出し(QStringLiteral("年度"), fra年度), 0, 1, 1, 3);
    gy->addWidget(部品::見出し(QStringLiteral("校長氏名"), fra年度), 0, 4);
    gy->addWidget(部品::見出し(QStringLiteral("学級担任者氏名"), fra年度), 0, 5);
    // One row for each grade from 1 to 6; the arrays are indexed by grade minus one.
    for (int y = 0; y < 6; ++y) {
        const QString grade = QStringLiteral("%1学年").arg(y + 1);
        gy->addWidget(new QLabel(grade, fra年度), y + 1, 0);
        cbo年度年号[y] =
            部品::選択欄(部品::配列名(QStringLiteral("cbo年度年号"), y),
                         grade + QStringLiteral("の年度 年号"), 年号一覧, false, fra年度);
        txt年度[y] = 部品::入力欄(部品::配列名(QStringLiteral("txt年度"), y),
                                  grade + QStringLiteral("の年度"), fra年度, 40);
        uikit::日付欄(txt年度[y]);
        txt校長氏名[y] = 部品::入力欄(部品::配列名(QStringLiteral("txt校長氏名"), y),
                                      grade + QStringLiteral("の校長氏名"), fra年度);
        txt学級担任者氏名[y] = 部品::入力欄(部品::配列名(QStringLiteral("txt学級担任者氏名"), y),
                                            grade + QStringLiteral("の学級担任者氏名"), fra年度);
        for (QLineEdit* box : {txt校長氏名[y], txt学級担任者氏名[y]}) {
            uikit::一行欄(box);
            box->setMinimumWidth(160);
        }
        gy->addWidget(cbo年度年号[y], y + 1, 1);
        gy->addWidget(txt年度[y], y + 1, 2);
        gy->addWidget(new QLabel(QStringLiteral("年度"), fra年度), y + 1, 3);
        gy->addWidget(txt校長氏名[y], y + 1, 4);
        gy->addWidget(txt学級担任者氏名[y], y + 1, 5);
    }
    // The year table spans all four rows of the left column, beside the two date rows and the
    // hint.
    gr->addWidget(fra年度, 0, 1, 4, 1);
    gr->setColumnStretch(1, 1);

    chk共通設定オプション =
        new QCheckBox(QStringLiteral("登録済の児童データにも共通設定を反映する"), this);
    chk共通設定オプション->setObjectName(QStringLiteral("chk共通設定オプション"));
    chk共通設定オプション->setAccessibleName(chk共通設定オプション->text());
    chk共通設定オプション->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    chk共通設定オプション->setToolTip(
        QStringLiteral("登録済のすべての児童データの学校名・所在地、分校名・所在地、"
                       "入学・卒業年月日と、3～6学年の学習活動・観点を、この画面の値で"
                       "上書きします。令和の様式の児童には、令和の様式の入学・卒業年月日と"
                       "年度・校長氏名・学級担任者氏名も書き込みます。"
                       "空欄の項目も空欄で上書きされます。"));

    cmd登録 = new QPushButton(QStringLiteral("登録"), this);
    cmd登録->setObjectName(QStringLiteral("cmd登録"));
    // Enter in a box must not rewrite every pupil of the class: 登録 is
    // pressed on purpose (a click, or Space on the button).
    cmd登録->setAutoDefault(false);
    cmdキャンセル =
        部品::ボタン(QStringLiteral("cmdキャンセル"), QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chk共通設定オプション);
    buttons->addStretch();
    buttons->addWidget(cmd登録);
    buttons->addWidget(cmdキャンセル);

    auto* top = new QHBoxLayout;
    top->addWidget(fra様式1);
    top->addWidget(fra様式2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(fra令和);
    v->addLayout(buttons);

    // Tab walks the boxes as the form reads: dates, names, then the study texts.
    QList<QWidget*> order;
    // Each 平成 date box is followed in Tab order by its caption, so a field's print setting is
    // reached right after the field.
    for (int i = 0; i < 3; ++i) order << txt入学YMD[i] << lbl出力設定[4 + i];
    for (int i = 0; i < 3; ++i) order << txt卒業YMD[i] << lbl出力設定[7 + i];
    order << lbl出力設定[0] << txt学校名 << lbl出力設定[1] << txt学校所在地;
    order << lbl出力設定[2] << txt分校名 << lbl出力設定[3] << txt分校所在地;
    order << cbo令和入学年号 << txt令和入学YMD[0] << txt令和入学YMD[1] << txt令和入学YMD[2];
    order << cbo令和卒業年号 << txt令和卒業YMD[0] << txt令和卒業YMD[1] << txt令和卒業YMD[2];
    for (int y = 0; y < 6; ++y)
        order << cbo年度年号[y] << txt年度[y] << txt校長氏名[y] << txt学級担任者氏名[y];
    order << cbo学年 << lbl出力設定[10] << lbl出力設定[11] << txt学習活動 << txt観点;
    order << chk共通設定オプション << cmd登録 << cmdキャンセル;
    // Chaining each widget to the next makes Tab walk the whole list in order.
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // This is connected before Form_Load runs, but Form_Load blocks the combo's signals while it
    // sets the grade and then calls cbo学年_Click itself.
    connect(cbo学年, &QComboBox::currentIndexChanged, this, [this] { cbo学年_Click(); });
    connect(cmd登録, &QPushButton::clicked, this, [this] { cmd登録_Click(); });
    connect(cmdキャンセル, &QPushButton::clicked, this, [this] { cmdキャンセル_Click(); });

    // Form_Load fills 長い値の名前_, so the notice about long values can only come after it.
    Form_Load();
    txt入学YMD[0]->setFocus();
    // Focus is given before the notice, so it returns to the first admission box once the notice
    // is dismissed.
    長い値の知らせ();
}

// 全値 gives the value as the file holds it and flags one longer than the reader would return. Such
// a value is remembered under its key, so that 登録 can keep it. Its name, with its CP932 byte count
// when the text encodes, goes into the list for the notice.
QString frm共通入力設定::読込み(const QString& section, const QString& key, const QString& name) {
    bool 長すぎ = false;
    const QString v = a_.CommonInputFile.全値(key, section, &長すぎ);
    if (長すぎ) {
        長い値_[key] = v;
        const auto bytes = cp932::encode(v);
        長い値の名前_ << (bytes ? QStringLiteral("%1（%2バイト）").arg(name).arg(bytes->size())
                                : name);
    }
    return v;
}

void frm共通入力設定::Form_Load() {
    // Every value whole, as the file holds it: one the reader would give
    // back cut is shown whole and kept whole (see 長い値_), so that neither
    // the file nor the pupils lose its tail.
    長い値_.clear();
    長い値の名前_.clear();
    const QString s1 = QStringLiteral("様式1");
    // A value longer than a line box holds is given back whole by 欄文字
    // while the box is left as it is.
    uikit::欄設定(txt学校名, 読込み(s1, QStringLiteral("学校名"), QStringLiteral("学校名")));
    uikit::欄設定(txt学校所在地,
                  読込み(s1, QStringLiteral("学校所在地"), QStringLiteral("学校の所在地")));
    uikit::欄設定(txt分校名, 読込み(s1, QStringLiteral("分校名"), QStringLiteral("分校名")));
    uikit::欄設定(txt分校所在地,
                  読込み(s1, QStringLiteral("分校所在地"), QStringLiteral("分校の所在地")));
    static const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"),
                                     QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
        uikit::欄設定(txt入学YMD[i], 読込み(s1, QStringLiteral("入学YMD%1").arg(i),
                                            QStringLiteral("入学年月日の") + units[i]));
        uikit::欄設定(txt卒業YMD[i], 読込み(s1, QStringLiteral("卒業YMD%1").arg(i),
                                            QStringLiteral("卒業年月日の") + units[i]));
    }
    std::array<QString, 3> entry, leaving;
    for (int i = 0; i < 3; ++i) {
        entry[i] = 読込み(s1, QStringLiteral("令和入学YMD%1").arg(i),
                          QStringLiteral("令和の入学年月日の") + units[i]);
        leaving[i] = 読込み(s1, QStringLiteral("令和卒業YMD%1").arg(i),
                            QStringLiteral("令和の卒業年月日の") + units[i]);
    }
    日付を表示(cbo令和入学年号, txt令和入学YMD, entry);
    日付を表示(cbo令和卒業年号, txt令和卒業YMD, leaving);
    // The school years and names are per grade 1 to 6, under keys such as "年度 1学年".
    for (int y = 1; y <= 6; ++y) {
        const QString grade = QStringLiteral("%1学年の").arg(y);
        年度を表示(cbo年度年号[y - 1], txt年度[y - 1],
                   読込み(s1, 年キー(QStringLiteral("年度"), y), grade + QStringLiteral("年度")));
        uikit::欄設定(txt校長氏名[y - 1], 読込み(s1, 年キー(QStringLiteral("校長氏名"), y),
                                                 grade + QStringLiteral("校長氏名")));
        uikit::欄設定(txt学級担任者氏名[y - 1],
                      読込み(s1, 年キー(QStringLiteral("学級担任者氏名"), y),
                             grade + QStringLiteral("学級担任者氏名")));
    }
    const QString s2 = QStringLiteral("様式2");
    // The study texts are read for grades 3 to 6 into arrays indexed by grade minus three, with
    // the marker turned back into CR LF.
    for (int y = 3; y <= 6; ++y) {
        学習活動_[y - 3] = 表示形(読込み(s2, 年キー(QStringLiteral("学習活動"), y),
                                         QStringLiteral("%1学年の学習活動").arg(y)));
        観点_[y - 3] = 表示形(
            読込み(s2, 年キー(QStringLiteral("観点"), y), QStringLiteral("%1学年の観点").arg(y)));
    }
    // A 表示学年_ of 0 means no grade is on screen yet, so the cbo学年_Click below stores nothing and
    // always fills the boxes.
    表示学年_ = 0;
    // A default grade outside 3 to 6 falls back to 3.
    const int year = a_.既定学年 >= 3 && a_.既定学年 <= 6 ? a_.既定学年 : 3;
    {
        // The blocker keeps the index change from running cbo学年_Click; the call below then runs it
        // exactly once.
        const QSignalBlocker quiet(cbo学年);
        cbo学年->setCurrentIndex(year - 3);
    }
    cbo学年_Click();
}

void frm共通入力設定::長い値の知らせ() {
    // The notice appears only when some value was too long. 最大値長 is the reader's limit in bytes.
    if (長い値の名前_.isEmpty()) return;
    対話_.注意(
        QStringLiteral("共通入力設定"),
        QStringLiteral("共通入力ファイルの次の値は、ファイルから読み戻せる長さ（%1バイト）を"
                       "超えています（改行は1つを8バイトと数えます）。\r%2\r"
                       "この画面には全文を表示しています。変更しなければ、ファイルの値はそのまま"
                       "残し、登録済の児童データへの反映にも全文を使います。変更するときは"
                       "%1バイト以内にしてください。新しく追加する児童には、先頭の%1バイト"
                       "だけが入ります。")
            .arg(CIniFile::最大値長)
            .arg(長い値の名前_.join(QStringLiteral("、"))));
}

void frm共通入力設定::表示年保存() {
    // Until a grade has been shown there is nothing in the boxes to keep.
    if (表示学年_ < 3) return;
    QString& activity = 学習活動_[表示学年_ - 3];
    QString& viewpoint = 観点_[表示学年_ - 3];
    // The boxes' text goes back into the array of the grade being left, so switching grades loses
    // no edit.
    activity = uikit::複数行取込み(txt学習活動, activity);
    viewpoint = uikit::複数行取込み(txt観点, viewpoint);
}

void frm共通入力設定::cbo学年_Click() {
    // Storing comes before loading: the old grade's edits must reach its array before the boxes
    // are refilled. Choosing the grade already shown leaves the boxes untouched.
    表示年保存();
    const int year = cbo学年->currentIndex() + 3;
    if (year != 表示学年_) {
        uikit::複数行設定(txt学習活動, 学習活動_[year - 3]);
        uikit::複数行設定(txt観点, 観点_[year - 3]);
        // Each grade's texts have their own print item, so the boxes take that item's font, with
        // the defaults passed along.
        uikit::印刷項目フォント設定(txt学習活動, a_.PrintSettingsFile,
                                    年キー(QStringLiteral("学習活動"), year), a_.既定フォント,
                                    a_.既定フォントサイズ);
        uikit::印刷項目フォント設定(txt観点, a_.PrintSettingsFile,
                                    年キー(QStringLiteral("観点"), year), a_.既定フォント,
                                    a_.既定フォントサイズ);
    }
    表示学年_ = year;
}

void frm共通入力設定::lbl出力設定_Click(int index) {
    QString item = uikit::印刷項目(lbl出力設定[index]);
    // Captions 10 and 11 name the per-grade study texts, so the chosen grade is appended, as in
    // 4学年. With no 印刷設定 given, a click does nothing.
    if (index >= 10) item += u' ' + cbo学年->currentText() + QStringLiteral("学年");
    if (a_.印刷設定) a_.印刷設定(item);
}

void frm共通入力設定::フォント反映(const QString& item, const QFont& font) {
    QTextEdit* box = nullptr;
    // Only a font change for the grade now on screen reaches a box; another grade picks up its
    // font when cbo学年_Click next shows it.
    if (item == 年キー(QStringLiteral("学習活動"), 表示学年_)) box = txt学習活動;
    if (item == 年キー(QStringLiteral("観点"), 表示学年_)) box = txt観点;
    if (!box) return;
    QFont f = box->font();
    // An empty family or a size that is not above zero leaves that part of the box's font
    // unchanged.
    if (!font.family().isEmpty()) f.setFamily(font.family());
    if (font.pointSizeF() > 0) f.setPointSizeF(font.pointSizeF());
    box->setFont(f);
}

// Lists every key that 登録 writes, each with its section, its name for messages, its value, its
// box, its grade (0 outside the study texts) and whether line breaks are allowed. The study texts
// are given in their stored form, with the marker.
std::vector<frm共通入力設定::欄> frm共通入力設定::登録欄(const 共通入力値& v) const {
    const QString s1 = QStringLiteral("様式1"), s2 = QStringLiteral("様式2");
    // The checks in cmd登録_Click run in this order, so the first bad field in this list is the one
    // reported.
    std::vector<欄> fields{
        {s1, QStringLiteral("学校名"), QStringLiteral("学校名"), v.学校名, txt学校名, 0, false},
        {s1, QStringLiteral("学校所在地"), QStringLiteral("学校の所在地"), v.学校所在地,
         txt学校所在地, 0, false},
        {s1, QStringLiteral("分校名"), QStringLiteral("分校名"), v.分校名, txt分校名, 0, false},
        {s1, QStringLiteral("分校所在地"), QStringLiteral("分校の所在地"), v.分校所在地,
         txt分校所在地, 0, false}};
    static const QString units[3] = {QStringLiteral("年"), QStringLiteral("月"),
                                     QStringLiteral("日")};
    for (int i = 0; i < 3; ++i) {
        fields.push_back({s1, QStringLiteral("入学YMD%1").arg(i),
                          QStringLiteral("入学年月日の") + units[i], v.入学YMD[i], txt入学YMD[i], 0,
                          false});
        fields.push_back({s1, QStringLiteral("卒業YMD%1").arg(i),
                          QStringLiteral("卒業年月日の") + units[i], v.卒業YMD[i], txt卒業YMD[i], 0,
                          false});
    }
    for (int i = 0; i < 3; ++i) {
        fields.push_back({s1, QStringLiteral("令和入学YMD%1").arg(i),
                          QStringLiteral("令和の入学年月日の") + units[i], v.令和入学YMD[i],
                          txt令和入学YMD[i], 0, false});
        fields.push_back({s1, QStringLiteral("令和卒業YMD%1").arg(i),
                          QStringLiteral("令和の卒業年月日の") + units[i], v.令和卒業YMD[i],
                          txt令和卒業YMD[i], 0, false});
    }
    for (int y = 1; y <= 6; ++y) {
        const QString grade = QStringLiteral("%1学年の").arg(y);
        fields.push_back({s1, 年キー(QStringLiteral("年度"), y), grade + QStringLiteral("年度"),
                          v.年度[y - 1], txt年度[y - 1], 0, false});
        fields.push_back({s1, 年キー(QStringLiteral("校長氏名"), y),
                          grade + QStringLiteral("校長氏名"), v.校長氏名[y - 1], txt校長氏名[y - 1],
                          0, false});
        fields.push_back({s1, 年キー(QStringLiteral("学級担任者氏名"), y),
                          grade + QStringLiteral("学級担任者氏名"), v.学級担任者氏名[y - 1],
                          txt学級担任者氏名[y - 1], 0, false});
    }
    for (int y = 3; y <= 6; ++y) {
        fields.push_back({s2, 年キー(QStringLiteral("学習活動"), y),
                          QStringLiteral("%1学年の学習活動").arg(y), 格納形(v.学習活動[y - 3]),
                          txt学習活動, y, true});
        fields.push_back({s2, 年キー(QStringLiteral("観点"), y),
                          QStringLiteral("%1学年の観点").arg(y), 格納形(v.観点[y - 3]), txt観点, y,
                          true});
    }
    return fields;
}

std::optional<QString> frm共通入力設定::保存できない値(const 欄& f) const {
    // Only one-line fields are refused for a line break; the multi-line texts have already had CR
    // LF replaced by the marker.
    if (!f.複数行 && (f.値.contains(u'\r') || f.値.contains(u'\n')))
        return QStringLiteral("「%1」に改行があります。").arg(f.名前);
    // Characters CP932 cannot encode are caught first, before their bytes are counted.
    if (const auto bad = cp932::未対応文字検査(f.値))
        return QStringLiteral("「%1」に保存できない文字があります: %2").arg(f.名前, bad->説明());
    // The file gives a value back cut at this length; longer, the
    // teacher's text would come back shortened without a word.
    const qsizetype bytes = cp932::encode(f.値)->size();
    if (bytes > CIniFile::最大値長)
        return QStringLiteral(
                   "「%1」が長すぎます。%2バイトまでのところ%3バイトあり、"
                   "%4バイト超えています（改行は1つを8バイトと数えます）。")
            .arg(f.名前)
            .arg(CIniFile::最大値長)
            .arg(bytes)
            .arg(bytes - CIniFile::最大値長);
    return std::nullopt;
}

void frm共通入力設定::欄へ移動(const 欄& f, const QString& 文字) {
    // A study text of another grade is brought up first. Changing the index runs cbo学年_Click,
    // which stores the grade on screen and loads that one.
    if (f.学年 && f.学年 != 表示学年_) cbo学年->setCurrentIndex(f.学年 - 3);
    f.箱->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(f.箱)) {
        // The cursor goes to the first occurrence of the offending character when one is given and
        // found, and to the end of the text otherwise.
        const qsizetype at = 文字.isEmpty() ? -1 : line->text().indexOf(文字);
        line->setCursorPosition(static_cast<int>(at < 0 ? line->text().size() : at));
    } else if (auto* text = qobject_cast<QTextEdit*>(f.箱)) {
        const qsizetype at = 文字.isEmpty() ? -1 : text->toPlainText().indexOf(文字);
        QTextCursor cursor = text->textCursor();
        if (at < 0)
            cursor.movePosition(QTextCursor::End);
        else
            cursor.setPosition(static_cast<int>(at));
        text->setTextCursor(cursor);
    }
}

void frm共通入力設定::失敗(const QString& why) {
    対話_.警告(QStringLiteral("警告"),
               QStringLiteral("共通入力設定の反映に失敗しました。\r") + why);
}

void frm共通入力設定::cmd登録_Click() {
    // A file that can no longer be read is never written over, nor is the
    // class rewritten from values it may not hold.
    if (QString why; !a_.CommonInputFile.読込み可能(&why)) {
        失敗(why);
        return;
    }
    // The grade on screen is stored first; without this, its last edits would be missing from
    // 学習活動_ and 観点_.
    表示年保存();
    共通入力値 v;
    v.学校名 = uikit::欄文字(txt学校名);
    v.学校所在地 = uikit::欄文字(txt学校所在地);
    v.分校名 = uikit::欄文字(txt分校名);
    v.分校所在地 = uikit::欄文字(txt分校所在地);
    for (int i = 0; i < 3; ++i) {
        v.入学YMD[i] = uikit::欄文字(txt入学YMD[i]);
        v.卒業YMD[i] = uikit::欄文字(txt卒業YMD[i]);
    }
    v.学習活動 = 学習活動_;
    v.観点 = 観点_;
    // On a bad 令和 entry, 令和の値 has already told the teacher and focused the box, so nothing is
    // written.
    if (!令和の値(v)) return;

    // Every key in one replacement of the file: a failure leaves the old
    // file whole, never a mix of old and new values.
    std::vector<CIniFile::書込み> writes;
    for (const 欄& f : 登録欄(v)) {
        // A value longer than the reader gives back that the teacher left
        // as it was keeps its bytes in the file.
        const auto kept = 長い値_.find(f.キー);
        // A long value left exactly as loaded is dropped from the writes, so its bytes stay in the
        // file untouched.
        if (kept != 長い値_.end() && kept->second == f.値) continue;
        // The first field that cannot be stored stops the whole save before anything is written,
        // and the teacher is taken to that field.
        if (const auto bad = 保存できない値(f)) {
            対話_.注意(QStringLiteral("共通入力設定"),
                       *bad + QStringLiteral("\r何も保存していません。"));
            const auto odd = cp932::未対応文字検査(f.値);
            欄へ移動(f, odd ? odd->文字 : QString());
            return;
        }
        // Each value is written in the form that makes the reader give it back unchanged.
        writes.push_back({f.セクション, f.キー, 書込み形(f.値)});
    }
    QString why;
    const auto writeFile = [&] {
        // With no changed key there is nothing to write, and that counts as success.
        if (writes.empty() || a_.CommonInputFile.SetStrings(writes, &why)) return true;
        失敗(why);
        return false;
    };
    if (chk共通設定オプション->isChecked()) {
        // The teacher sees what the class would lose or gain, value by value,
        // before any pupil changes.
        const auto changes = 共通入力変更数(a_.データパス, v, &why);
        if (!changes) {
            // The common input file takes the new values all the same, as
            // when the rewrite itself fails.
            const QString cause = why;
            // The file is written first. The count's reason is reported only when that write
            // succeeds; a failed write reports its own reason instead.
            if (writeFile()) 失敗(cause);
            return;
        }
        // In the order of the form: school, admission, graduation, the years.
        std::vector<frm共通入力反映確認::値> shown;
        const auto fields = 登録欄(v);
        // Items are walked by number and matched to fields by key, so the rows follow item order,
        // not 登録欄's. A field whose key matches no item number is not shown.
        for (int i = 0; i < 共通項目数; ++i)
            for (const 欄& f : fields)
                if (共通項目キー(i) == f.キー) shown.push_back({i, f.名前, 表示形(f.値)});
        frm共通入力反映確認 confirm(shown, *changes, this);
        // When nothing would change, no dialog opens and v.反映 keeps the value it started with.
        if (confirm.変更あり()) {
            // Cancelling here returns before the file is written, so nothing changes at all.
            if (confirm.exec() != QDialog::Accepted) return;
            v.反映 = confirm.選択();
        }
    }
    // The file is written only after the teacher has confirmed, and before any pupil is rewritten.
    if (!writeFile()) return;
    // Pupils are rewritten only when the option is ticked and at least one value was chosen. A
    // failure here comes after the file has been written, so the file keeps the new values.
    if (chk共通設定オプション->isChecked() && v.反映.any() &&
        !共通入力反映(a_.データパス, v, a_.読込版, &why, a_.控え)) {
        失敗(why);
        return;
    }
    accept();
}

bool frm共通入力設定::令和の値(共通入力値& v) {
    // Each refusal warns, focuses and selects the box, and returns false, so the caller stops
    // before any write.
    const auto refuse = [&](const QString& why, QLineEdit* box) {
        対話_.注意(QStringLiteral("共通入力設定"),
                   why + QStringLiteral("\r何も保存していません。"));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    };
    const auto date = [&](const QString& name, QComboBox* era,
                          const std::array<QLineEdit*, 3>& boxes, std::array<QString, 3>& out) {
        // Stored as the Western year with plain numbers, as a new pupil's
        // line takes them.
        const 和暦::入力結果 r = 和暦::日付入力(era->currentText(), boxes[0]->text(),
                                                boxes[1]->text(), boxes[2]->text());
        switch (r.状態) {
            // A date left wholly empty clears all three stored parts.
            case 和暦::入力結果::空:
                out = {};
                return true;
            // A partly filled date is refused, and the year box is selected.
            case 和暦::入力結果::途中:
                return refuse(
                    QStringLiteral("「%1」は年・月・日をすべて入力してください。").arg(name),
                    boxes[0]);
            case 和暦::入力結果::誤り:
                return refuse(QStringLiteral("「%1」: %2").arg(name, r.理由), boxes[0]);
            case 和暦::入力結果::正しい:
                // A valid day is stored as plain numbers; for example, a day in April 2019 given
                // as 1 April is stored as 2019, 4 and 1.
                out = {QString::number(r.西暦年), QString::number(r.月), QString::number(r.日)};
                return true;
        }
        // Reached only by a state not listed above, which is treated as a refusal without a
        // message.
        return false;
    };
    if (!date(QStringLiteral("令和の様式の入学年月日"), cbo令和入学年号, txt令和入学YMD,
              v.令和入学YMD) ||
        !date(QStringLiteral("令和の様式の卒業年月日"), cbo令和卒業年号, txt令和卒業YMD,
              v.令和卒業YMD))
        return false;
    for (int y = 0; y < 6; ++y) {
        // Only a wrong school year is refused. A valid one is stored as its Western year, and any
        // other state stores an empty value.
        const 和暦::入力結果 r = 和暦::年度入力(cbo年度年号[y]->currentText(), txt年度[y]->text());
        const QString name = QStringLiteral("%1学年の年度").arg(y + 1);
        if (r.状態 == 和暦::入力結果::誤り)
            return refuse(QStringLiteral("「%1」: %2").arg(name, r.理由), txt年度[y]);
        v.年度[y] = r.状態 == 和暦::入力結果::正しい ? QString::number(r.西暦年) : QString();
        // The names of the principal and the class teacher are taken as typed, with no check here;
        // 保存できない値 checks them later through 登録欄.
        v.校長氏名[y] = uikit::欄文字(txt校長氏名[y]);
        v.学級担任者氏名[y] = uikit::欄文字(txt学級担任者氏名[y]);
    }
    return true;
}

// Cancelling writes nothing. The file and the pupils change only in cmd登録_Click.
void frm共通入力設定::cmdキャンセル_Click() { reject(); }
