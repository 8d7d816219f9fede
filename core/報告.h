#pragma once

#include <QString>

// How core code tells the user about a failure: the windows show a message
// box, a test records the call. The core itself never shows a widget.
struct 報告先 {
    virtual ~報告先() = default;
    // Stop icon. Lines of the text are joined by a single CR.
    virtual void 警告(const QString& 題, const QString& 本文) = 0;
};

// Discards every report; for callers that read the result instead.
struct 報告なし final : 報告先 {
    void 警告(const QString&, const QString&) override {}
};

// Everything the windows ask or tell the user in a message box goes through
// here, so a test can answer without a modal event loop.
struct 対話 : 報告先 {
    virtual void 注意(const QString& 題, const QString& 本文) = 0;  // warning icon
    virtual void 情報(const QString& 題, const QString& 本文) = 0;  // information icon
    // Yes/No; true for Yes. The icon says what kind of question it is: the
    // information icon for a routine check, the warning icon where the answer
    // can lose work.
    enum class 種類 { 情報, 注意 };
    virtual bool 確認(const QString& 題, const QString& 本文, 種類 icon = 種類::情報) = 0;
    // A question answered by one of the buttons, named left to right; the
    // last is the one that changes nothing, which Esc and closing the box
    // answer too. The warning icon. The index of the button pressed.
    virtual int 選択(const QString& 題, const QString& 本文, const QStringList& buttons) = 0;
};

// The file dialogs: the windows show Qt's own, a test answers from a list.
// An empty answer means the teacher cancelled.
struct ファイル選択 {
    virtual ~ファイル選択() = default;
    // An existing file only. 絞込み as "児童データ (*.csv)"; an empty folder
    // leaves the start folder to the dialog.
    virtual QString 開く(const QString& 題, const QString& 絞込み, const QString& 開始フォルダ) = 0;
    // Asks before a file that is there is replaced.
    virtual QString 保存先(const QString& 題, const QString& 絞込み) = 0;
    // An existing folder; a seam without folder dialogs offers none.
    virtual QString フォルダ(const QString& /*題*/) { return {}; }
};
