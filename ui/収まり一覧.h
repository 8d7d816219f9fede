#pragma once

#include <QHash>
#include <QString>

#include "PupilRecord.h"

class CIniFile;
class QListWidget;
class QListWidgetItem;

// Whether any text of a pupil is more than its printed box holds, for the
// mark in the pupil list. Worked out when a pupil is shown or written, and
// kept per pupil key with the content it was worked out for; the list only
// looks it up.
class 収まり一覧 {
  public:
    // Works the record out and keeps the answer under its key.
    bool 記録(const QString& key, const PupilRecord& r, CIniFile& print, const QString& defFont,
              double defSize);
    // The kept answer for a key; false for a pupil not yet worked out.
    bool 超過(const QString& key) const;
    // Forgets every answer (after another data file is opened).
    void 消去() { 控え_.clear(); }

    // The work itself: every box of the pupil's edition by the print run's
    // fit rule.
    static bool 超過あり(const PupilRecord& r, CIniFile& print, const QString& defFont,
                         double defSize);

    // The mark of a list line: an icon and a word for a screen reader.
    static void 印(QListWidgetItem* line, bool over);
    // The list as wide as its lines (up to widest pixels) and the marks.
    static void リスト幅合わせ(QListWidget* list, int widest);

  private:
    struct 控え {
        size_t 内容 = 0;
        bool 超過 = false;
    };
    QHash<QString, 控え> 控え_;
};
