#pragma once

#include <QHash>
#include <QString>

#include "PupilRecord.h"

class CIniFile;
class QListWidget;
class QListWidgetItem;

// Whether any text of a pupil is more than its printed box holds, for the
// mark in the pupil list. Worked out when a pupil is shown or written, and
// kept per pupil key with the line it was worked out for; the list only
// looks it up, and a line changed since (a restore, a command over the whole
// class, another program) has no mark until its pupil is shown again.
class 収まり一覧 {
  public:
    // Works the record out and keeps the answer under the entry's key: for
    // the line the list read (shown), or for the line about to be read
    // again (written: the list does not have it yet).
    bool 記録(const PupilListEntry& e, bool written, const PupilRecord& r, CIniFile& print,
              const QString& defFont, double defSize);
    // The kept answer for a list entry; false for a pupil not worked out,
    // or whose line is no longer the one worked out.
    bool 超過(const PupilListEntry& e);
    // Forgets every answer (another data file, other print settings).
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
        size_t 内容 = 0;  // of the record worked out
        size_t 行 = 0;    // of its line as the list read it
        bool 行待ち = false;  // written: the line's hash comes with the next list
        bool 超過 = false;
    };
    QHash<QString, 控え> 控え_;
};
