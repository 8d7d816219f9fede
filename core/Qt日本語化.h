#pragma once

#include <QByteArray>

// Qt's own texts and formats in Japanese whatever the system's language: the
// buttons, the file dialog's types, sizes and dates. The program speaks to a
// teacher in Japan on any machine.
//
// Qt reads the formats of the system's locale from the environment while the
// application object is made; made before it, this object names Japanese
// there, and 適用 gives the environment and the C library back the user's
// own locale once Qt has read it. Japanese needs no locale generated on the
// machine: Qt carries its own data.
class Qt日本語化 {
  public:
    Qt日本語化();
    // Call once the application object exists. False when Qt's Japanese
    // translation is not installed; the formats are Japanese all the same.
    bool 適用();

  private:
    bool hadAll_ = false;
    QByteArray all_;
};
