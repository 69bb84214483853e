/*
 * Writes bytes to a named file in the test's folder, replacing earlier content, and closes it
 * before the caller uses the returned path.
 */
#include "tempfiles.h"

#include <QFile>

QString TempFiles::write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return file.fileName();
}
