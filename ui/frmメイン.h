#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "PupilRecord.h"
#include "収まり一覧.h"
#include "報告.h"

struct アプリ文脈;
class 学籍ページ;
class 指導Aページ;
class 指導Bページ;
class 所見ページ;
struct 項目情報;
struct 保存不可文字;
struct PupilListEntry;
struct データ版;

// The main window: the pupil list on the left, the current pupil's record on
// four tabs on the right. Only the current tab's controls hold data; the rest
// is in the context's record and list.
class frmメイン : public QWidget {
  public:
    frmメイン(アプリ文脈& c, 対話& 対話先);
    ~frmメイン() override;

    QMenuBar* menuBar;
    QComboBox* cboソート学年選択;
    QListWidget* lst児童;
    QPushButton *cmd児童追加, *cmd児童削除, *cmd印刷, *cmd終了;
    QTabBar* tab児童Data;
    QWidget* pic学年選択;
    QComboBox* cbo学年選択;
    QWidget* pic指導記録ヘッダ;
    QLabel *lbl学年1, *lbl学級表示, *lbl整理番号表示, *lbl児童氏名表示0, *lbl学校名表示;
    // The whole path of the data file, under everything else.
    QLabel* lblデータファイル = nullptr;
    std::array<QWidget*, 4> pic児童Data{};
    学籍ページ* page1;
    指導Aページ* page2;
    指導Bページ* page3;
    所見ページ* page4;

    int LoadedPupilIndex = -1;
    int DisplayedGrade = 0;

    // Runs the add-pupil dialog; a test may put its own in its place.
    std::function<void()> 児童追加ダイアログ;
    // Runs the print dialog; a test may put its own in its place.
    std::function<void()> 印刷ダイアログ;
    // Runs the print settings dialog of a blue caption for the item the
    // context holds; a test may put its own in its place.
    std::function<void()> 印刷設定ダイアログ;
    // Runs the stock phrase editor of a kind (a 定型文::種別); a test may
    // put its own in its place.
    std::function<void(int kind)> 定型文ダイアログ;
    // Answers the file commands' dialogs; a test may point it at its own.
    ファイル選択* ファイル選択先 = nullptr;

    int 現在タブ() const { return tab児童Data->currentIndex() + 1; }
    int 現在学年() const { return cbo学年選択->currentIndex(); }
    int 選択行() const;
    // The selected line, or the loaded pupil's while nothing is selected.
    int 書戻し位置() const;

    // The routines other parts of the program call.
    bool WritePupilBack(int position);
    void 画面初期化();
    // The title and the status line after the data file the window has.
    void データファイル表示();
    int 児童リスト表示();
    void 画面クリア();
    void 児童データ表示(int tab);
    void 児童データ取込み(int tab, int position, int grade);
    // After the data file or the print settings changed under the window:
    // the list read again from the top and its first pupil shown on the
    // current tab, as at start.
    void リセット();
    // リセット for a change of settings alone: the teacher's pupil, grade,
    // list order and tab stay as they were.
    void 設定変更後の再表示();
    // The pupil of list line position read again from the data file and shown
    // on the current tab, after a command wrote into the file.
    void 再表示(int position);
    // After a caption's print settings dialog: the pupil on screen, edits
    // and all, shown again in the fonts and boxes the settings now give.
    void 印刷設定後();

    // Handlers.
    void lst児童_Click();
    void cboソート学年選択_Click();
    void cbo学年選択_Click();
    void tab児童Data_BeforeClick(int oldTab);
    void tab児童Data_Click();
    void cmd児童追加_Click();
    void cmd児童削除_Click();
    void cmd印刷_Click();
    void Form_Load();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void 一覧を作る(QWidget* holder);
    void 右側を作る(QWidget* holder);
    void メニューを作る();
    void 行を選ぶ(int row);
    // The record of list position pos, loaded into the context.
    void 児童読込み(int pos);
    // The pages' boxes read-only (lists and buttons resting) or back again.
    void 読取専用設定(bool on);
    // After an update refused because another program changed the file.
    void 他で変更後(int position);
    QWidget* 欄(const 項目情報& field) const;
    // A field as the screen names it: 「総合所見」タブ 3学年の「…」.
    QString 欄の名前(const 項目情報& field) const;
    QString 保存不可の説明(const 保存不可文字& bad) const;
    // The list position of a pupil after the list was read again; -1 when gone.
    int 位置(const PupilListEntry& pupil) const;
    void リスト幅合わせ();
    // The pupil list's mark of line pos after the record on screen, as read
    // from that line or just written into it.
    void 収まり印更新(int pos, bool written);

    アプリ文脈& c_;
    対話& 対話_;
    std::unique_ptr<ファイル選択> ファイルダイアログ_;
    int 前タブ_ = 1;
    int ソート学年_ = 0;  // the sort grade the list is in
    PupilRecord 読込時_;  // the pupil as last read or written, to tell the teacher's edits
    QSet<QString> 報告済み注意_;
    // Edits left on screen after the file could no longer be read.
    bool 保存できない編集_ = false;  // problems of the list the teacher has been told of
    bool 選択中_ = false;            // selecting from code runs no handler
    // The pupil on screen could not be read whole: shown, never written back.
    bool 読取専用_ = false;
    QList<QPointer<QWidget>> 止めた部品_;
    収まり一覧 収まり_;  // which pupils have a text too much for its box  // what 読取専用設定 disabled
};
