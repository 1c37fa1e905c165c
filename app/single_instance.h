#pragma once
// One copy of the program per data folder. The copy that holds the data
// folder's lock (Folders::lockDataFolder) listens on a local socket named
// after that folder; a second start finds the lock held, asks the running
// copy to come to the front and ends without touching a file.
#include <QObject>
#include <functional>

class QLocalServer;

namespace SingleInstance {

// The local socket's name for a data folder (one per user and folder).
QString serverName(const QString &dataFolder);

// The running copy: calls `comeForward` whenever a second start asks.
class Listener : public QObject {
    Q_OBJECT
public:
    Listener(const QString &dataFolder, std::function<void()> comeForward, QObject *parent = nullptr);
    bool isListening() const;

private:
    QLocalServer *m_server;
    std::function<void()> m_comeForward;
};

// The second start: true when the running copy was reached and asked to
// come to the front.
bool askRunningCopyToComeForward(const QString &dataFolder);

inline constexpr char kComeForward[] = "come forward\n";

}
