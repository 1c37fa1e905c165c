/*
 * Lets a second start reach the copy already running for the same data folder. Both sides work out
 * the same socket name with serverName(); the second start sends one fixed line, and the Listener
 * calls its callback when that line arrives. The Listener works through signals and needs a
 * running event loop, while the asking side blocks and needs none.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace SingleInstance {

QString serverName(const QString &dataFolder)
{
    const QFileInfo info(dataFolder);
    // Links are resolved so that two ways of writing the same folder give one name. The canonical
    // path is empty for a folder that does not exist, so the cleaned absolute path stands in. The
    // hash keeps the name short whatever the path's length.
    const QString folder = info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                                              : info.canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("hourloom-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

Listener::Listener(const QString &dataFolder, std::function<void()> comeForward, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_comeForward(std::move(comeForward))
{
    const QString name = serverName(dataFolder);
    // Has to be set before listen(), which creates the socket with these rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whoever holds the lock owns the name: a socket left by a crashed run
    // is taken over.
    if (!m_server->listen(name)) {
        QLocalServer::removeServer(name);
        m_server->listen(name);
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            const auto read = [this, socket] {
                // A line may come in pieces; without its "\n" the handler waits for the next
                // readyRead.
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == kComeForward && m_comeForward)
                    m_comeForward();
                socket->disconnectFromServer();
            };
            connect(socket, &QLocalSocket::readyRead, this, read);
            read();   // what came before the connection was made
        }
    });
}

bool Listener::isListening() const
{
    return m_server->isListening();
}

bool askRunningCopyToComeForward(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(dataFolder));
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(kComeForward);
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
    // True means that the request was written, not that the other copy has acted on it.
    return sent;
}

}
