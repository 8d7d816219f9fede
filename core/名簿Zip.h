#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A zip archive read in place: its members are found by name and read into
// memory, never written out. A member that would unpack to more than the
// bound, or that unpacks far larger than it lies in the archive, is refused
// before it is read.
class 名簿Zip {
  public:
    名簿Zip() = default;
    ~名簿Zip();
    名簿Zip(const 名簿Zip&) = delete;
    名簿Zip& operator=(const 名簿Zip&) = delete;

    // Whether the file starts as a zip archive does.
    static bool Zipか(const QString& path);

    bool 開く(const QString& path, QString* error);
    // The member of that name, or the only one whose name ends with "/" and
    // that name (a set packed in a folder). Nothing and no error when there
    // is none; nothing with error when it cannot be read.
    std::optional<QByteArray> 読込み(const QString& name, qint64 上限, QString* error);

    // A member that unpacks to more than this many times its packed size is
    // taken for a zip bomb.
    static constexpr qint64 最大圧縮率 = 200;

  private:
    void* zip_ = nullptr;
    QString path_;
};
