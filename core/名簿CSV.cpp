#include "名簿CSV.h"

std::vector<CSV行> CSV解析(QStringView text) {
    std::vector<CSV行> rows;
    QStringList cells;
    int line = 1, rowLine = 1;
    const qsizetype n = text.size();
    const QChar* const d = text.data();
    qsizetype i = 0;
    bool pending = false;  // a row has begun
    while (i < n) {
        pending = true;
        QString cell;
        if (d[i] == u'"') {
            // Quoted: up to the closing quote, a doubled quote being one.
            ++i;
            for (;;) {
                qsizetype q = i;
                while (q < n && d[q] != u'"') {
                    if (d[q] == u'\n' || (d[q] == u'\r' && !(q + 1 < n && d[q + 1] == u'\n')))
                        ++line;
                    ++q;
                }
                cell.append(d + i, q - i);
                if (q + 1 < n && d[q + 1] == u'"') {
                    cell += u'"';
                    i = q + 2;
                    continue;
                }
                i = q < n ? q + 1 : n;
                break;
            }
            // Text after the closing quote belongs to the field as written.
            const qsizetype from = i;
            while (i < n && d[i] != u',' && d[i] != u'\r' && d[i] != u'\n') ++i;
            cell.append(d + from, i - from);
        } else {
            const qsizetype from = i;
            while (i < n && d[i] != u',' && d[i] != u'\r' && d[i] != u'\n') ++i;
            cell = QString(d + from, i - from);
        }
        cells << cell;
        if (i < n && d[i] == u',') {
            ++i;
            if (i == n) cells << QString();
            continue;
        }
        // The end of a row: CR LF, LF or CR, or the end of the text.
        if (i < n) {
            if (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n') ++i;
            ++i;
        }
        rows.push_back({cells, rowLine});
        cells.clear();
        pending = false;
        rowLine = ++line;
    }
    if (pending) rows.push_back({cells, rowLine});
    return rows;
}
