/*
 * Runs the PostgreSQL client tools as child processes to back up and restore the server database
 * named in a ServerSettings. dump and restore both go through run, which finds the tool with tool,
 * adds the shared connection options to each call's own, and blocks until the tool ends. A tool
 * that cannot be found or started, crashes or exits nonzero turns into false with a message in
 * *error.
 */
#include "store/ServerDump.h"

#include "store/ServerSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace merxa::ServerDump {

namespace {

// The connection as tool options; --no-password makes the tool fail rather than prompt when the
// password from the environment is not accepted.
QStringList connectionArgs(const ServerSettings& s)
{
    return {QStringLiteral("--host"), s.host, QStringLiteral("--port"), QString::number(s.port),
            QStringLiteral("--username"), s.user, QStringLiteral("--no-password"), QStringLiteral("--dbname"),
            s.database};
}

// True only for a normal exit with code 0; every failure path writes *error, so error must not be
// null.
bool run(const ServerSettings& s, const QString& name, const QStringList& args, QString* error)
{
    const QString program = tool(name);
    if (program.isEmpty()) {
        *error = QStringLiteral("找不到 %1（请安装 postgresql-client）").arg(name);
        return false;
    }
    QProcess p;
    // The child inherits the caller's environment plus the password and a 10-second connect
    // timeout, so a server that does not answer ends the tool instead of this call hanging.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), s.password);
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The 10 s limit covers starting the process only, not its run.
    if (!p.waitForStarted(10000)) {
        *error = QStringLiteral("无法运行 %1").arg(name);
        return false;
    }
    // Closing stdin hands the tool end of input at once should it read any.
    p.closeWriteChannel();
    // No time limit: a large dump or restore runs as long as it needs.
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        if (error->isEmpty())
            *error = QStringLiteral("%1 没有完成").arg(name);
        return false;
    }
    return true;
}

} // namespace

QString tool(const QString& name)
{
    // The PATH is searched first; the fixed folder is used only when the file there is executable,
    // otherwise the empty result makes run report the missing tool.
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    const QString debian = QStringLiteral("/usr/lib/postgresql/15/bin/") + name;
    return QFileInfo(debian).isExecutable() ? debian : QString();
}

bool isDumpFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened or holds fewer than five bytes gives false.
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

bool dump(const ServerSettings& server, const QString& path, QString* error)
{
    return run(server, QStringLiteral("pg_dump"),
               connectionArgs(server) + QStringList{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                                                    QStringLiteral("--file"), path},
               error);
}

bool restore(const ServerSettings& server, const QString& path, QString* error)
{
    // --clean with --if-exists drops each object before recreating it without failing on absent
    // ones; --single-transaction with --exit-on-error makes the first error abort the whole
    // restore.
    return run(server, QStringLiteral("pg_restore"),
               connectionArgs(server) + QStringList{QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                                    QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"),
                                                    QStringLiteral("--exit-on-error"), path},
               error);
}

} // namespace merxa::ServerDump
