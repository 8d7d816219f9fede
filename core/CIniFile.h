#pragma once

#include <QString>
#include <vector>

#include "IniFileCache.h"

// Single values of a code page 932 INI file. Sections and keys match without
// regard to case and the first match wins. The file is parsed once and kept
// in memory; a read re-parses it only when it changed on disk, so the many
// look-ups of a print run cost no file reads.
class CIniFile {
  public:
    CIniFile();
    // With 文字コード検査, a file that is not code page 932 text (UTF-8,
    // binary) cannot be read: 読込み可能 says why and no write replaces it.
    explicit CIniFile(bool 文字コード検査);

    QString File() const { return cache_.path(); }
    void setFile(const QString& path) { cache_.setPath(path); }
    QString Section() const { return section_; }
    void setSection(const QString& section) { section_ = section; }

    // An empty section argument means the Section property. A file that
    // cannot be read gives the default, so that a print run goes on; the next
    // look reads the file again.
    QString GetString(const QString& KeyName, const QString& DefVal,
                      const QString& Section = QString());
    // Returns false when nothing was written: no file or section set, a line
    // break or a character the file cannot hold in a name or the value, a
    // file that exists but cannot be read, or a failed write. error, when
    // given, receives the reason as a sentence for the user.
    bool SetString(const QString& KeyName, const QString& NewVal,
                   const QString& Section = QString(), QString* error = nullptr);
    // Several keys of one section in one replacement of the file: all of
    // them are written, or (refused for any of them) none.
    bool SetStrings(const QList<QPair<QString, QString>>& values, const QString& Section,
                    QString* error = nullptr);
    // Keys of several sections in one replacement of the file, all or none.
    struct 書込み {
        QString セクション, キー, 値;
    };
    bool SetStrings(const std::vector<書込み>& values, QString* error = nullptr);
    // False, with the reason, when the file exists but cannot be read.
    bool 読込み可能(QString* why = nullptr) { return cache_.readable(why); }
    int GetValue(const QString& KeyName, int DefVal, const QString& SectionName = QString());
    // Several keys of one section as GetString reads them ("" when missing),
    // with one look at the file on disk for all of them.
    QStringList GetStrings(const QStringList& keys, const QString& Section);

    // Every key of a section, in file order.
    QStringList Keys(const QString& Section);

    static constexpr int 最大値長 = 1023;  // bytes a value reads back as, at most

    // The value as GetString shapes it, but never cut: what the file holds.
    // 長すぎ, when given, tells whether GetString gives it back cut. A missing
    // key reads as "".
    QString 全値(const QString& KeyName, const QString& Section, bool* 長すぎ = nullptr);

    // Raw bytes after "=" as GetString gives them back.
    static QString 値の形(QByteArray raw);

  private:
    std::optional<QByteArray> rawValue(const QString& key, const QString& section);
    static QByteArray 値の生形(QByteArray raw);

    QString section_;
    IniFileCache cache_;
};
