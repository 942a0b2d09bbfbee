#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/mount.h>

// A small tmpfs mounted on a temporary folder, to fill a disk for real. Mounting needs root
// (or the right capability); tests check `mounted()` and skip when it was refused.
class TmpfsMount {
 public:
  explicit TmpfsMount(const QByteArray& size = "64k") {
    if (!dir_.isValid()) return;
    const QByteArray options = "size=" + size;
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                       options.constData()) == 0;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }

  // Writes a file until the disk refuses more, so every later write runs out of space.
  void FillUp() const {
    QFile filler(path() + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    const QByteArray byte(1, 'x');
    while (filler.write(byte) == 1) {
    }
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};
