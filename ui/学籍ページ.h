#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTextEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "PupilRecord.h"
#include "PupilRecordLayout.h"

class CIniFile;
class 日付欄組;

// Tab 1, 学籍の記録: the register part of the record.
class 学籍ページ : public QWidget {
  public:
    explicit 学籍ページ(QWidget* parent);

    std::array<QLineEdit*, 6> txt学級{}, txt整理番号{};
    // The current forms only: 年度 (a Western year), 校長氏名, 学級担任者氏名.
    std::array<QLineEdit*, 6> txt年度{}, txt校長氏名{}, txt学級担任者氏名{};
    QComboBox* cbo児童_性別;
    QLineEdit *txt児童_ふりがな, *txt児童_氏名, *txt児童_現住所;
    QLabel* lbl児童_生年月日_年号;
    std::array<QLineEdit*, 3> txt児童_生年月日{};
    QLineEdit *txt保護者_ふりがな, *txt保護者_氏名, *txt保護者_現住所;
    QLineEdit *txt入学前の経歴_YY_S, *txt入学前の経歴_MM_S, *txt入学前の経歴_YY_E,
        *txt入学前の経歴_MM_E;
    QTextEdit* txt入学前の経歴;
    std::array<QLineEdit*, 3> txt入学YMD{}, txt編入YMD{}, txt転入YMD{}, txt転学YMD{},
        txt転学先YMD{}, txt退学等YMD{}, txt卒業YMD{};
    QLineEdit *txt編入_学年, *txt転入_学年, *txt転入前在学校名, *txt転入前在学校所在地;
    QLineEdit *txt転学先学校名, *txt転学先学校所在地, *txt転学_学年;
    QTextEdit *txt編入学_備考, *txt退学等_備考;
    QLineEdit *txt進学先, *txt学校名, *txt学校所在地, *txt分校名, *txt分校所在地;

    // The era choices of the dates, shown for a record of the current forms.
    QComboBox* cbo年号(const QLineEdit* year) const;

    void フォント設定(CIniFile& print, const QString& defaultFont, double defaultSize,
                      記録版 edition);
    void 表示(const PupilRecord& r);
    // The dates that were not kept, each as a sentence naming it; the rest
    // of the page is collected all the same.
    QStringList 取込み(PupilRecord& r, PupilListEntry& e);
    // Tells the teacher of a date that cannot exist as its boxes are left.
    std::function<void(const QString& text)> 日付の知らせ;
    // The control that shows a field of this page, if any.
    QWidget* 欄(const 項目情報& field) const;

  private:
    void 日付を組む();
    std::vector<日付欄組*> 日付_;
    QSet<const QLineEdit*> 日付の欄_;  // the boxes the dates fill, not 対応
    std::vector<QWidget*> 令和専用_;
    QBoxLayout* 列_ = nullptr;  // the frames' two columns
    // Every date with its stored parts, in the order of 日付_ (day null for
    // a year and month).
    template <class R, class F>
    static void 日付対応(R& r, F&& f);
    // Every single-line box of the page with the field it shows, in file order.
    template <class R, class F>
    void 対応(R& r, F&& f) const;
};
