#include <QByteArray>
#include <QDir>
#include <cstdlib>

// The decoder tests write their cache, temporary and report files under a
// private home, never the real one: set before any test looks up a folder.
namespace {
struct PrivateHome {
  PrivateHome() {
    QByteArray base = QDir::tempPath().toUtf8() + "/qrx-decode-tests-XXXXXX";
    if (char* made = mkdtemp(base.data())) {
      setenv("HOME", made, 1);
      setenv("XDG_CONFIG_HOME", (QByteArray(made) + "/.config").constData(), 1);
      setenv("XDG_DATA_HOME", (QByteArray(made) + "/.local").constData(), 1);
    }
  }
} Home;
}  // namespace
