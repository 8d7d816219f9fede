#pragma once

#include <QApplication>
#include <QTest>
#include <deque>

#include "AppContext.h"
#include "Startup.h"
#include "TestUtil.h"

// Records every message and answers Yes/No questions from a queue.
struct 記録対話 : 対話 {
    struct 件 {
        QString 種類, 題, 本文;
    };
    std::vector<件> 件数;
    std::deque<bool> 答え;
    void 警告(const QString& t, const QString& b) override { 件数.push_back({"警告", t, b}); }
    void 注意(const QString& t, const QString& b) override { 件数.push_back({"注意", t, b}); }
    void 情報(const QString& t, const QString& b) override { 件数.push_back({"情報", t, b}); }
    std::vector<種類> 確認の種類;
    bool 確認(const QString& t, const QString& b, 種類 icon = 種類::情報) override {
        件数.push_back({"確認", t, b});
        確認の種類.push_back(icon);
        if (答え.empty()) return false;
        const bool a = 答え.front();
        答え.pop_front();
        return a;
    }
    // The messages but those that say where a PDF was saved: what is left
    // after a save that went well is a fault.
    std::vector<件> 保存の知らせ以外() const {
        std::vector<件> rest;
        for (const 件& m : 件数)
            if (!(m.種類 == u"情報" && m.題 == u"PDFに保存")) rest.push_back(m);
        return rest;
    }
    // The buttons of the last 選択, and the indexes it answers with; none
    // left is the last button.
    QStringList ボタン;
    std::deque<int> 選ぶ;
    int 選択(const QString& t, const QString& b, const QStringList& buttons) override {
        件数.push_back({"選択", t, b});
        ボタン = buttons;
        if (選ぶ.empty()) return static_cast<int>(buttons.size()) - 1;
        const int a = 選ぶ.front();
        選ぶ.pop_front();
        return a;
    }
};

// Records every file question and answers it from a queue; an empty answer,
// or none left, is a cancelled dialog.
struct 記録ファイル選択 : ファイル選択 {
    struct 問い {
        QString 種類, 題, 絞込み, 開始フォルダ;
    };
    std::vector<問い> 問い一覧;
    std::deque<QString> 答え;
    QString 開く(const QString& t, const QString& f, const QString& folder) override {
        問い一覧.push_back({"開く", t, f, folder});
        return 次();
    }
    QString 保存先(const QString& t, const QString& f) override {
        問い一覧.push_back({"保存先", t, f, QString()});
        return 次();
    }
    QString フォルダ(const QString& t) override {
        問い一覧.push_back({"フォルダ", t, QString(), QString()});
        return 次();
    }
    QString 次() {
        if (答え.empty()) return QString();
        QString a = 答え.front();
        答え.pop_front();
        return a;
    }
};

// A context started on a temporary application folder holding a copy of a
// fixture as its data file, and a temporary settings folder.
struct 試験環境 {
    QTemporaryDir app, config;
    記録対話 対話先;
    std::unique_ptr<アプリ文脈> c;
    起動ロック lock;

    explicit 試験環境(const QString& dataFixture = QStringLiteral("class-35.csv"),
                      const QString& defGakunen = QString()) {
        if (!dataFixture.isEmpty()) copyFixture(app, dataFixture, QStringLiteral("児童データ.csv"));
        copyFixture(app, QStringLiteral("印刷設定.ini"));
        copyFixture(app, QStringLiteral("共通入力.cfg"));
        if (!defGakunen.isEmpty()) AppSettings(config.path()).保存("DefGakunen", defGakunen);
        c = std::make_unique<アプリ文脈>(app.path(), config.path());
        起動処理(*c, lock, 対話先);
    }
    QString データパス() const { return c->データパス; }
};

// Types text the way an input method commits it (keyClicks cannot type Japanese).
inline void 入力(QWidget* w, const QString& text) {
    w->setFocus();
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}
