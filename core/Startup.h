#pragma once

#include <QString>

#include "報告.h"

struct アプリ文脈;

// Holds the per-user lock that keeps a second copy of the program from
// running; released when the process ends.
class 起動ロック {
  public:
    起動ロック() = default;
    ~起動ロック();
    起動ロック(const 起動ロック&) = delete;
    起動ロック& operator=(const 起動ロック&) = delete;

    // False when another process holds the lock of this settings folder.
    bool 取得(const QString& settingsFolder);
    // False also when the folder could hold no lock and the copy runs without.
    bool 保持中() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

enum class 起動結果 { 成功, 多重起動, 設定読込み不可, データ使用中, 作業ファイル不可 };

// Everything before the first window: refuses a second copy, stops when the
// settings file exists but cannot be read (the defaults would replace the
// password and the shifts), resolves the three working files (creating a
// missing one empty in the application folder), locks the data file (and
// stops when another running copy has it open), removes the temp files a
// killed save left beside the data file and the settings file, opens the two
// INI files and loads the defaults, saving any that was empty, and the
// limit of the data file's backups.
起動結果 起動処理(アプリ文脈& c, 起動ロック& lock, 報告先& 報告);
