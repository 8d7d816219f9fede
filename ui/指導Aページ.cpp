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
    auto* v = new QVBoxLayout(this);
    auto* viewpoints = 枠(QStringLiteral("Ⅰ 観点別学習状況"), this);
    auto* grid = new QGridLayout(viewpoints);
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
        grid->addWidget(frame, s / 3, s % 3);
    }
    v->addWidget(viewpoints);

    auto* marks = new QGroupBox(this);
    marks->setObjectName(QStringLiteral("fraⅡ 評定"));
    auto* mg = new QGridLayout(marks);
    auto* lbl2評定 = uikit::出力設定ラベル(QStringLiteral("Ⅱ 評定"), QStringLiteral("評定"), marks);
    lbl2評定->setObjectName(QStringLiteral("lbl2評定"));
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
    詰める(this);
}

void 指導Aページ::表示(const PupilRecord& r, int g, const QString& gradeText) {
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
    for (int j = 0; j < 観点数; ++j) r.観点別[g][j] = cbo観点別[j]->currentText();
    for (int k = 0; k < 評定数; ++k) r.評定[g][k] = cbo評定[k]->currentText();
}

QWidget* 指導Aページ::欄(const 項目情報& f) const {
    if (f.名前 == u"観点別" && f.添字 >= 0) return cbo観点別[f.添字];
    if (f.名前 == u"評定" && f.添字 >= 0) return cbo評定[f.添字];
    return nullptr;
}
