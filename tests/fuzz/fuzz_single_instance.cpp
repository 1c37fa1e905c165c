// The single-instance listener: whatever bytes a connection sends, the
// running copy comes forward exactly when they begin with the one message
// "come forward\n", every connection is closed (at its first line, at the
// length limit, or once the silence has lasted) and none stays open, and
// the listener stays up for the next start. Each input is one connection
// that sends the input's bytes and then stays silent.
#include "app/single_instance.h"
#include "app/ticks.h"
#include "tests/fuzz/fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>

namespace {
int comeForward = 0;

struct Running {
    QTemporaryDir folder;
    SingleInstance::Listener listener{folder.path(), [] { ++comeForward; }};
};

Running &running()
{
    static int argc = 1;
    static char name[] = "fuzz_single_instance";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    Ticks::useManualClock(true);
    static Running *r = new Running;
    return *r;
}

// Lets the listener work until `done`, for at most `rounds` passes of the
// event loop (both ends are in this thread: a few passes carry every byte).
template <typename Done>
void settle(Done done, int rounds)
{
    for (int i = 0; i < rounds && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Running &r = running();
    Fuzz::expect(r.listener.isListening(), "the listener listens");
    const QByteArray sent = Fuzz::bytes(data, size);
    const int before = comeForward;
    {
        QLocalSocket client;
        client.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        client.connectToServer(SingleInstance::serverName(r.folder.path()));
        Fuzz::expect(client.waitForConnected(1000), "a start reaches the listener");
        client.write(sent);
        client.flush();
        const auto closed = [&] { return client.state() != QLocalSocket::ConnectedState; };
        settle(closed, 8);
        if (!closed()) {
            // Silent from here on: the silence limit ends it.
            Fuzz::expect(r.listener.openConnections() == 1, "the open connection is counted");
            Ticks::advance(Ticks::ticksOf(SingleInstance::Listener::kSilenceMs));
            settle(closed, 200);
        }
        Fuzz::expect(client.state() != QLocalSocket::ConnectedState, "every connection is closed");
    }
    settle([&] { return r.listener.openConnections() == 0; }, 200);
    Fuzz::expect(r.listener.openConnections() == 0, "no connection stays open");
    const bool asked = sent.startsWith(SingleInstance::kComeForward);
    Fuzz::expect(comeForward - before == (asked ? 1 : 0), "comes forward exactly for the message");
    return 0;
}
