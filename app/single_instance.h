#pragma once
// One copy of the program per data folder on this computer. The running copy
// listens on a local socket in Linux's abstract namespace, named from the
// data folder's identity on disk (its device and inode, so that every path
// to the folder, through a link or a bind mount, gives the same name) and
// from the user. The name is held for as long as the copy runs and is let
// go by the system however it ends, so it is a lock of its own: it holds
// where the data folder's lock file cannot be made (a read-only folder), and
// nothing of it is ever left on disk.
//
// A second start finds the name taken, asks the running copy to come to the
// front and ends without touching a file.
#include <QList>
#include <QObject>

#include <functional>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace SingleInstance {

// The socket's name for a data folder (one per user and folder).
QString serverName(const QString &dataFolder);

// The running copy: calls `comeForward` whenever a second start asks.
class Listener : public QObject {
    Q_OBJECT
public:
    enum class Claim { Listening, InUse, Failed };

    Listener(const QString &dataFolder, std::function<void()> comeForward, QObject *parent = nullptr);
    ~Listener() override;
    bool isListening() const;
    // InUse: another program (a running copy) holds the folder's name.
    Claim claim() const { return m_claim; }
    // The data folder moved or another one is used: listens under its name,
    // and only then lets the former name go. Anything but Listening: the
    // former name is kept.
    Claim moveTo(const QString &dataFolder);
    // The listener of this run, nullptr when there is none.
    static Listener *running();

    // A connection is closed once its first line is read, once it has sent
    // kLineLimit bytes without a line end, when it has sent no line within
    // kSilenceMs (on the Ticks clock), or at once when kMaxOpen are open.
    static constexpr int kLineLimit = 256;
    static constexpr int kSilenceMs = 2000;
    static constexpr int kMaxOpen = 8;
    int openConnections() const { return int(m_open.size()); }

private:
    Claim listen(QLocalServer *server, const QString &dataFolder);
    void accept();
    void read(QLocalSocket *socket);
    void drop(QLocalSocket *socket);

    QLocalServer *m_server;
    Claim m_claim = Claim::Failed;
    std::function<void()> m_comeForward;
    QList<QLocalSocket *> m_open;
};

// The data folder moved from `from` to `to` (the same folder renamed or
// copied, or another folder taken into use): this run's lock and socket
// name go to `to` and nothing of them stays at `from`. False when another
// running copy holds `to`; then both stay as they were.
bool handOver(const QString &from, const QString &to);

// The second start: true when the running copy was reached and asked to
// come to the front.
bool askRunningCopyToComeForward(const QString &dataFolder);

// The one message a second start sends.
inline constexpr char kComeForward[] = "come forward\n";

// True when the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr socketDescriptor);

}
