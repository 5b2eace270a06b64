// The floor for typing ahead: a bare Qt dialog with one edit field that takes
// every key, written down one a line (as QKeySequence names it) to the file
// named on the command line when Esc closes it.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace {

class KeyLog : public QObject {
public:
    QStringList keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Shift ||
            key->key() == Qt::Key_Control)
            return false;
        keys << QKeySequence(key->keyCombination()).toString();
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QDialog dialog;
    dialog.setWindowTitle("Typ-bericht");
    auto* field = new QLineEdit(&dialog);
    field->setGeometry(10, 10, 300, 24);
    dialog.resize(320, 44);
    KeyLog log;
    field->installEventFilter(&log);
    dialog.exec();
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(log.keys.join('\n').toUtf8());
    return 0;
}
