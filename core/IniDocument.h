#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// The lines of an INI file, with a case-insensitive index of its sections and
// keys (the first match wins). Lines are kept as bytes, so a change touches
// only the line it changes and every other line is written back as it was.
class IniDocument {
  public:
    using Decoder = QString (*)(QByteArrayView);
    explicit IniDocument(Decoder decode) : decode_(decode) {}

    void parse(QByteArray content);
    QByteArray serialize() const;

    // The raw bytes after "=" of the first matching key.
    std::optional<QByteArray> value(QStringView section, QStringView key) const;

    // Replaces the value in place, adds the key as the last line of its
    // section, or adds the section at the end. Section, key and value are
    // already encoded and hold no line break.
    void set(QStringView section, QStringView key, const QByteArray& sectionBytes,
             const QByteArray& keyBytes, const QByteArray& valueBytes);

    // Every key of a section in file order, as text.
    QStringList keys(QStringView section) const;

  private:
    struct Line {
        QByteArray text;  // without its line end
        QByteArray end;   // "\r\n", "\n", "\r" or "" for a last line without one
    };
    struct Section {
        int header = -1;           // line of "[name]"
        int last = -1;             // last non-blank line that belongs to it
        QHash<QString, int> keys;  // folded key name -> line
    };
    void reindex();
    static QString fold(QStringView s) { return s.toString().toCaseFolded(); }

    Decoder decode_;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_;  // folded section name -> first section
};
