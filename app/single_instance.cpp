#include "app/single_instance.h"

#include "app/folders.h"
#include "app/ticks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SingleInstance {

namespace {
Listener *s_running = nullptr;
}

QString serverName(const QString &dataFolder)
{
    struct stat folder {};
    if (::stat(QFile::encodeName(dataFolder).constData(), &folder) == 0)
        return QStringLiteral("hourloom-%1-%2-%3")
            .arg(::getuid())
            .arg(quint64(folder.st_dev), 0, 16)
            .arg(quint64(folder.st_ino), 0, 16);
    // Not there (yet): its path is all there is to go by.
    const QString path = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("hourloom-%1-path-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

bool peerIsThisUser(qintptr socketDescriptor)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return socketDescriptor >= 0 && ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::getuid();
}

Listener::Listener(const QString &dataFolder, std::function<void()> comeForward, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_comeForward(std::move(comeForward))
{
    m_claim = listen(m_server, dataFolder);
    if (m_claim == Claim::Listening && !s_running)
        s_running = this;
}

Listener::~Listener()
{
    if (s_running == this)
        s_running = nullptr;
}

Listener *Listener::running()
{
    return s_running;
}

Listener::Claim Listener::listen(QLocalServer *server, const QString &dataFolder)
{
    // The abstract namespace: nothing on disk, let go by the system when
    // the program ends, and refused while another program holds the name.
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(serverName(dataFolder)))
        return server->serverError() == QAbstractSocket::AddressInUseError ? Claim::InUse : Claim::Failed;
    connect(server, &QLocalServer::newConnection, this, &Listener::accept);
    return Claim::Listening;
}

bool Listener::isListening() const
{
    return m_server->isListening();
}

Listener::Claim Listener::moveTo(const QString &dataFolder)
{
    if (m_server->isListening() && m_server->serverName() == serverName(dataFolder))
        return Claim::Listening;
    auto *server = new QLocalServer(this);
    const Claim claim = listen(server, dataFolder);
    if (claim != Claim::Listening) {
        delete server;
        return claim;
    }
    delete m_server;   // the former name goes with it
    m_server = server;
    m_claim = claim;
    if (!s_running)
        s_running = this;
    return claim;
}

void Listener::accept()
{
    auto *server = qobject_cast<QLocalServer *>(sender());
    if (!server)
        return;
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        // Another user may reach a name in the abstract namespace; only
        // this user's second start is listened to.
        if (m_open.size() >= kMaxOpen || !peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_open.append(socket);
        // Never more than a line is read in.
        socket->setReadBufferSize(kLineLimit);
        auto *silence = new QTimer(socket);
        silence->setSingleShot(true);
        connect(silence, &QTimer::timeout, this, [this, socket] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        Ticks::startTimer(silence, kSilenceMs);
        read(socket);   // what came before the connection was taken
    }
}

void Listener::read(QLocalSocket *socket)
{
    if (!m_open.contains(socket))
        return;
    if (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kLineLimit + 1);
        drop(socket);
        if (line == kComeForward && m_comeForward)
            m_comeForward();
        return;
    }
    // A line longer than any message: cut off.
    if (socket->bytesAvailable() >= kLineLimit)
        drop(socket);
}

void Listener::drop(QLocalSocket *socket)
{
    if (!m_open.removeOne(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool handOver(const QString &from, const QString &to)
{
    Listener *listener = Listener::running();
    if (listener && listener->moveTo(to) == Listener::Claim::InUse)
        return false;
    if (!Folders::holdsDataFolderLock())
        return true;
    switch (Folders::moveDataFolderLock(to)) {
    case Folders::LockResult::Taken:
        return true;
    case Folders::LockResult::HeldElsewhere:
        if (listener)
            listener->moveTo(from);
        return false;
    case Folders::LockResult::Failed:
        // No lock file can be made there (a read-only folder): the socket's
        // name holds it, and the former folder keeps no lock of ours.
        if (listener && listener->isListening())
            Folders::unlockDataFolder();
        return true;
    }
    return true;
}

bool askRunningCopyToComeForward(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName(dataFolder));
    if (!socket.waitForConnected(2000))
        return false;
    // Whoever holds the name as another user is not this user's copy.
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    socket.write(kComeForward);
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    return sent;
}

}
