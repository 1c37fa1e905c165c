#include "manager/refused_names.h"

#include "app/dialogs.h"

void tellRefusedNames(QWidget *parent, const QStringList &refused, QStringList &told, const QString &message,
                      const QString &explanation)
{
    if (refused == told)
        return;
    told = refused;
    if (!refused.isEmpty())
        Dialogs::warning(parent, message, explanation.arg(refused.join(QLatin1Char('\n'))));
}
