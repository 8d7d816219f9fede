#include "frmメイン.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "AppContext.h"
#include "FileDialog選択.h"
#include "frmメイン内部.h"
#include "PupilDataFile.h"
#include "frm児童追加.h"
#include "frm印刷.h"
#include "バックアップコマンド.h"
#include "位置合わせコマンド.h"
#include "収まり一覧.h"
#include "印刷設定コマンド.h"
#include "学籍ページ.h"
#include "定型文コマンド.h"
#include "所見ページ.h"
#include "指導Aページ.h"
#include "指導Bページ.h"

using frmメイン内部::k読取専用の知らせ;
using frmメイン内部::見出し写し;

frmメイン::frmメイン(アプリ文脈& c, 対話& 対話先)
    : c_(c), 対話_(対話先), ファイルダイアログ_(std::make_unique<FileDialog選択>(this)) {
    ファイル選択先 = ファイルダイアログ_.get();
    setObjectName(QStringLiteral("frmメイン"));
    setAttribute(Qt::WA_DeleteOnClose);
    印刷ダイアログ = [this] {
        frm印刷 dialog(c_, 対話_, this);
        dialog.位置合わせ項目設定 = [this](const QString& item) {
            位置合わせコマンド::項目設定(*this, c_, item);
        };
        dialog.exec();
    };
    児童追加ダイアログ = [this] {
        frm児童追加 dialog(c_, 対話_, &QDateTime::currentDateTime, this);
        dialog.exec();
    };
    印刷設定ダイアログ = [this] { 印刷設定コマンド::ダイアログ実行(c_, 対話_, *this); };
    定型文ダイアログ = [this](int kind) { 定型文コマンド::ダイアログ実行(*this, c_, 対話_, kind); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 0, 4, 4);
    メニューを作る();
    outer->setMenuBar(menuBar);
    auto* body = new QHBoxLayout;
    outer->addLayout(body);
    auto* left = new QWidget(this);
    body->addWidget(left);
    auto* right = new QWidget(this);
    body->addWidget(right, 1);
    一覧を作る(left);
    右側を作る(right);
    lblデータファイル = new QLabel(this);
    lblデータファイル->setObjectName(QStringLiteral("lblデータファイル"));
    lblデータファイル->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the window: the label shows what fits.
    lblデータファイル->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    outer->addWidget(lblデータファイル);
    印刷設定コマンド::スイッチ接続(*this, c_);
    定型文コマンド::接続(*this, c_, 対話_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(std::min(area.width(), 1280), std::min(area.height(), 860));
    }
    Form_Load();
}

frmメイン::~frmメイン() = default;

int frmメイン::選択行() const {
    const auto selected = lst児童->selectedItems();
    return selected.isEmpty() ? -1 : lst児童->row(selected.first());
}

int frmメイン::書戻し位置() const {
    // The pupil on screen is the one whose edits must reach the file, whatever
    // the list's selection says (a Ctrl+click clears it).
    return LoadedPupilIndex >= 0 ? LoadedPupilIndex : 選択行();
}

void frmメイン::行を選ぶ(int row) {
    選択中_ = true;
    lst児童->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    選択中_ = false;
}

void frmメイン::画面クリア() {
    for (QWidget* page : pic児童Data) {
        for (auto* box : page->findChildren<QLineEdit*>()) box->clear();
        for (auto* box : page->findChildren<QTextEdit*>()) box->clear();
        for (auto* box : page->findChildren<QComboBox*>())
            if (box->isEditable()) box->setCurrentText(QString());
    }
    page1->cbo児童_性別->setCurrentIndex(0);
}


void frmメイン::児童読込み(int pos) {
    読取専用_ = false;
    if (pos < 0 || pos + 1 >= static_cast<int>(c_.リスト.size())) return;
    // A pupil read only in part is shown as far as it was read and never
    // written back: the fields not read would be written empty.
    読取専用_ =
        !c_.データファイル(対話_).児童データ検索(c_.リスト, pos, c_.児童, k読取専用の知らせ);
    保存できない編集_ = false;
    読込時_ = c_.児童;
    見出し写し(c_.リスト[pos], 読込時_.見出し);
    収まり印更新(pos, false);
}

void frmメイン::データファイル表示() {
    // Two classes in two windows, or a class and its copy, look alike: the
    // name and the whole path say which file the typing goes to.
    setWindowTitle(QFileInfo(c_.データパス).fileName() + QStringLiteral(" — Mizorea"));
    const QString path = QDir::toNativeSeparators(c_.データパス);
    lblデータファイル->setText(QStringLiteral("データファイル: ") + path);
    lblデータファイル->setToolTip(path);
}

void frmメイン::画面初期化() {
    データファイル表示();
    for (QWidget* p : pic児童Data) p->setEnabled(false);
    auto* stack = static_cast<QStackedWidget*>(page1->parentWidget());
    stack->setCurrentIndex(0);
    page1->setEnabled(true);
    pic学年選択->hide();
    pic学年選択->setEnabled(false);
    pic指導記録ヘッダ->hide();
    LoadedPupilIndex = 0;
    cboソート学年選択->setCurrentIndex(c_.既定学年 - 1);
    ソート学年_ = c_.既定学年 - 1;
    児童リスト表示();
    cbo学年選択->setCurrentIndex(c_.既定学年 - 1);
    DisplayedGrade = c_.既定学年 - 1;
    const bool lines = lst児童->count() > 0;
    if (lines)
        行を選ぶ(0);
    else
        LoadedPupilIndex = -1;
    cmd児童削除->setEnabled(lines);
    cmd印刷->setEnabled(lines);
}

void frmメイン::リセット() {
    収まり_.消去();
    画面初期化();
    児童データクリア(c_.児童);
    画面クリア();
    保存できない編集_ = false;
    if (lst児童->count() > 0) 児童読込み(選択行());
    児童データ表示(現在タブ());
    tab児童Data_Click();
}

void frmメイン::設定変更後の再表示() {
    const int position = 書戻し位置();
    const std::optional<PupilListEntry> pupil =
        position >= 0 && position + 1 < static_cast<int>(c_.リスト.size())
            ? std::optional(c_.リスト[position])
            : std::nullopt;
    const int grade = 現在学年(), sort = ソート学年_;
    リセット();
    if (sort != ソート学年_) {
        cboソート学年選択->setCurrentIndex(sort);
        ソート学年_ = sort;
        児童リスト表示();
    }
    cbo学年選択->setCurrentIndex(grade);
    DisplayedGrade = grade;
    if (lst児童->count() == 0) return;
    const int pos = pupil ? 位置(*pupil) : -1;
    再表示(pos < 0 ? 0 : pos);
}

void frmメイン::Form_Load() {
    画面初期化();
    if (lst児童->count() > 0) {
        児童データクリア(c_.児童);
        児童読込み(選択行());
        児童データ表示(現在タブ());
    }
}

void frmメイン::児童データ表示(int tab) {
    // The pages set what they enable by grade; read-only goes over that.
    読取専用設定(false);
    画面クリア();
    const PupilRecord& r = c_.児童;
    const int g = 現在学年();
    const QString gradeText = cbo学年選択->currentText();
    if (tab == 2 || tab == 3) {
        lbl児童氏名表示0->setText(r.見出し.児童_氏名);
        lbl学校名表示->setText(r.学校名);
        lbl学年1->setText(gradeText);
        lbl学級表示->setText(r.学級[g]);
        lbl整理番号表示->setText(r.整理番号[g]);
    }
    switch (tab) {
        case 1:
            page1->フォント設定(c_.PrintSettingsFile, c_.既定フォント, c_.既定フォントサイズ, r.版);
            page1->表示(r);
            break;
        case 2:
            page2->表示(r, g, gradeText);
            break;
        case 3:
            page3->表示(r, g, c_.PrintSettingsFile, c_.既定フォント, c_.既定フォントサイズ);
            break;
        case 4:
            page4->表示(r, g, gradeText, c_.PrintSettingsFile, c_.既定フォント,
                        c_.既定フォントサイズ);
            break;
    }
    印刷設定コマンド::版の名前(pic児童Data[tab - 1], r.版 == 記録版::令和, g + 1);
    if (tab == 2 || tab == 3) 印刷設定コマンド::版の名前(pic指導記録ヘッダ, r.版 == 記録版::令和, g + 1);
    if (読取専用_) 読取専用設定(true);
}

void frmメイン::児童データ取込み(int tab, int position, int grade) {
    if (position < 0 || position + 1 >= static_cast<int>(c_.リスト.size())) return;
    switch (tab) {
        case 1:
            // A date that cannot exist is not kept; the rest of the page is.
            if (const QStringList dates = page1->取込み(c_.児童, c_.リスト[position]);
                !dates.isEmpty())
                対話_.注意(QStringLiteral("日付の確認"), dates.join(u'\r'));
            break;
        case 2:
            page2->取込み(c_.児童, grade);
            break;
        case 3:
            page3->取込み(c_.児童, grade);
            break;
        case 4:
            page4->取込み(c_.児童, grade);
            break;
    }
}

void frmメイン::印刷設定後() {
    // Fonts, sizes and boxes follow the settings; the marks worked out with
    // the old ones go.
    収まり_.消去();
    const int pos = LoadedPupilIndex;
    if (lst児童->count() == 0 || pos < 0) return;
    児童データ取込み(現在タブ(), pos, 現在学年());
    児童データ表示(現在タブ());
    収まり印更新(pos, false);
}

void frmメイン::収まり印更新(int pos, bool written) {
    if (pos < 0 || pos >= lst児童->count() || pos + 1 >= static_cast<int>(c_.リスト.size())) return;
    収まり一覧::印(lst児童->item(pos), 収まり_.記録(c_.リスト[pos], written, c_.児童,
                                                     c_.PrintSettingsFile, c_.既定フォント,
                                                     c_.既定フォントサイズ));
}

bool frmメイン::WritePupilBack(int position) {
    if (position < 0 || position + 1 >= static_cast<int>(c_.リスト.size())) return true;
    if (読取専用_) return true;
    児童データ取込み(現在タブ(), position, 現在学年());
    // A character the file cannot hold stays where it was typed, and the
    // teacher is shown which one, by the name the screen gives it; nothing
    // is written.
    if (const auto bad = PupilDataFile::保存不可文字検査(c_.リスト[position], c_.児童)) {
        対話_.警告(QStringLiteral("警告"),
                   QStringLiteral("児童データ更新に失敗しました。\r") + 保存不可の説明(*bad));
        if (QWidget* w = 欄(bad->項目); w && w->isVisible()) w->setFocus();
        return false;
    }
    // Nothing typed since the pupil was read or last written: there is
    // nothing to write, and a file another program changed meanwhile is no
    // reason to stop the teacher.
    {
        PupilRecord now = c_.児童;
        見出し写し(c_.リスト[position], now.見出し);
        // The era goes into the file from the window's caption along with an
        // edit; on its own it is none (a pupil added and never saved has no
        // era yet, and looking at it must not write it).
        now.見出し.児童_生年月日_年号 = 読込時_.見出し.児童_生年月日_年号;
        if (!編集あり(読込時_, now)) return true;
    }
    // A failed update (read-only file, full disk) keeps the pupil and the
    // edits on screen; the command that asked for it stops.
    書込結果 result = 書込結果::失敗;
    if (c_.データファイル(対話_).児童データ更新(c_.リスト, position, c_.児童, &result)) {
        読込時_ = c_.児童;
        見出し写し(c_.リスト[position], 読込時_.見出し);
        収まり印更新(position, true);
        return true;
    }
    if (result == 書込結果::他で変更) 他で変更後(position);
    return false;
}

namespace {
// Keys are compared as the file holds them: two keys that differ only in
// bytes that do not decode are two pupils.
bool 同じ児童(const PupilListEntry& a, const PupilListEntry& b) {
    if (!a.キー生.isEmpty() && !b.キー生.isEmpty()) return a.キー生 == b.キー生;
    return a.児童キー == b.児童キー;
}
}  // namespace

int frmメイン::位置(const PupilListEntry& pupil) const {
    for (size_t i = 0; i + 1 < c_.リスト.size(); ++i)
        if (同じ児童(c_.リスト[i], pupil)) return static_cast<int>(i);
    return -1;
}

void frmメイン::再表示(int position) {
    if (position < 0 || position >= lst児童->count()) return;
    行を選ぶ(position);
    児童データクリア(c_.児童);
    画面クリア();
    児童読込み(position);
    児童データ表示(現在タブ());
    LoadedPupilIndex = position;
}

void frmメイン::lst児童_Click() {
    int pos = 選択行();
    // A selection may pass through "none" on its way to another line (a
    // screen reader toggles one item off, then the next on). The pupil on
    // screen stays loaded, so that its edits are still written back.
    if (pos == -1) return;
    if (pos != LoadedPupilIndex) {
        const PupilListEntry clicked = c_.リスト[pos];
        if (!WritePupilBack(LoadedPupilIndex)) {
            行を選ぶ(LoadedPupilIndex);
            return;
        }
        const データ版 before = c_.読込版;
        児童リスト表示();
        バックアップコマンド::外での復元を知らせる(c_, 対話_, before);
        // The pupil the teacher clicked, wherever the write-back moved it.
        pos = 位置(clicked);
        if (pos < 0 && lst児童->count() > 0) pos = 0;
        児童データクリア(c_.児童);
        画面クリア();
        児童読込み(pos);
        児童データ表示(現在タブ());
    }
    LoadedPupilIndex = pos;
    行を選ぶ(pos);
}

void frmメイン::cboソート学年選択_Click() {
    if (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) {
        // The list keeps its order, so the selector keeps its grade.
        cboソート学年選択->setCurrentIndex(ソート学年_);
        return;
    }
    ソート学年_ = cboソート学年選択->currentIndex();
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    }
}

void frmメイン::cbo学年選択_Click() {
    const int g = 現在学年();
    if (LoadedPupilIndex >= 0) 児童データ取込み(現在タブ(), LoadedPupilIndex, DisplayedGrade);
    if (現在タブ() >= 2 && g != DisplayedGrade) 児童データ表示(現在タブ());
    DisplayedGrade = g;
}

void frmメイン::tab児童Data_BeforeClick(int oldTab) {
    if (lst児童->count() > 0) 児童データ取込み(oldTab, LoadedPupilIndex, 現在学年());
    pic児童Data[oldTab - 1]->setEnabled(false);
    DisplayedGrade = 現在学年();
}

void frmメイン::tab児童Data_Click() {
    const int tab = 現在タブ();
    for (QWidget* p : pic児童Data) p->setEnabled(false);
    static_cast<QStackedWidget*>(page1->parentWidget())->setCurrentIndex(tab - 1);
    pic児童Data[tab - 1]->setEnabled(true);
    if (lst児童->count() == 0) return;
    pic学年選択->setVisible(tab >= 2);
    pic学年選択->setEnabled(tab >= 2);
    pic指導記録ヘッダ->setVisible(tab == 2 || tab == 3);
    児童データ表示(tab);
}

void frmメイン::cmd児童追加_Click() {
    if (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) return;
    児童追加ダイアログ();
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    }
}

void frmメイン::cmd印刷_Click() {
    const int position = 書戻し位置();
    if (lst児童->count() > 0 && !WritePupilBack(position)) return;
    const std::optional<PupilListEntry> pupil =
        position >= 0 && position + 1 < static_cast<int>(c_.リスト.size())
            ? std::optional(c_.リスト[position])
            : std::nullopt;
    印刷ダイアログ();
    // The dialog filled the shared list and record in its own order: bring
    // back this window's list and its pupil as stored. The pupil is found by
    // its key: a class number changed just before printing moves it.
    児童リスト表示();
    if (lst児童->count() == 0) {
        LoadedPupilIndex = -1;
        画面クリア();
        return;
    }
    int pos = pupil ? 位置(*pupil) : -1;
    if (pos < 0) pos = 0;
    行を選ぶ(pos);
    児童データクリア(c_.児童);
    画面クリア();
    児童読込み(pos);
    児童データ表示(現在タブ());
    LoadedPupilIndex = pos;
}

void frmメイン::cmd児童削除_Click() {
    // The pupil whose record goes, by name: the one on screen, which the
    // delete takes whatever the list's selection says.
    const int a = 書戻し位置();
    const bool known = a >= 0 && a + 1 < static_cast<int>(c_.リスト.size());
    const QString name = !known                                        ? QString()
                         : !c_.リスト[a].児童_氏名.trimmed().isEmpty() ? c_.リスト[a].児童_氏名
                                                                       : c_.リスト[a].児童キー;
    if (!対話_.確認(QStringLiteral("児童データ削除確認"),
                    (name.isEmpty() ? QString() : QStringLiteral("「%1」の").arg(name)) +
                        QStringLiteral("児童データを削除します。\rよろしいですか？")))
        return;
    c_.データファイル(対話_).児童データ削除(c_.リスト, 書戻し位置());
    児童リスト表示();
    if (lst児童->count() > 0) {
        LoadedPupilIndex = -1;
        行を選ぶ(0);
        lst児童_Click();
    } else {
        LoadedPupilIndex = -1;
        画面クリア();
        cmd児童削除->setEnabled(false);
        cmd印刷->setEnabled(false);
    }
}

void frmメイン::closeEvent(QCloseEvent* event) {
    // A close never loses typed text without asking, and never traps the
    // teacher: when the pupil cannot be written back, the teacher chooses.
    const bool refused =
        (lst児童->count() > 0 && !WritePupilBack(書戻し位置())) || 保存できない編集_;
    if (refused && !対話_.確認(QStringLiteral("終了の確認"),
                               QStringLiteral("この児童の変更を保存できませんでした。\r"
                                              "保存せずに終了しますか？\r"
                                              "（「いいえ」で画面に戻り、入力を直せます。）"),
                               対話::種類::注意)) {
        event->ignore();
        return;
    }
    event->accept();
}
