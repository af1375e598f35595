#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// The file a name stands for when it is written through links: the end of the chain of links
// (a link that leads nowhere names the file to make). A chain that does not end is left as named.
QString FileBehindLinks(const QString& FileName) {
  QFileInfo info(FileName);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? FileName : info.filePath();
}

mode_t ModeOf(QFileDevice::Permissions Permissions) {
  struct Bit {
    QFileDevice::Permissions Permission;
    mode_t Mode;
  };
  static constexpr Bit bits[] = {{QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
                                 {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
                                 {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
                                 {QFileDevice::ReadGroup, S_IRGRP},
                                 {QFileDevice::WriteGroup, S_IWGRP},
                                 {QFileDevice::ExeGroup, S_IXGRP},
                                 {QFileDevice::ReadOther, S_IROTH},
                                 {QFileDevice::WriteOther, S_IWOTH},
                                 {QFileDevice::ExeOther, S_IXOTH}};
  mode_t mode = 0;
  for (const Bit& bit : bits)
    if (Permissions & bit.Permission) mode |= bit.Mode;
  return mode;
}

QByteArray RandomSuffix() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray suffix(".");
  for (int i = 0; i < 6; ++i) suffix.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
  return suffix;
}

// The longest name the folder takes (NAME_MAX where its file system does not say).
qsizetype LongestName(const QByteArray& Folder) {
  const long longest = ::pathconf(Folder.constData(), _PC_NAME_MAX);
  return longest > 0 ? longest : NAME_MAX;
}

int SyncRetried(int fd) {
  int result;
  do result = ::fsync(fd);
  while (result != 0 && errno == EINTR);
  return result;
}

// A rename or a new name lasts only once the folder that holds it is on the disk. A folder that
// cannot be opened or synced (a file system that does not sync folders) does not undo the
// replacement, which has been made: as SQLite does after its journal, its failure is let go.
void SyncFolder(const QByteArray& Folder) {
  const int fd = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SyncRetried(fd);
  ::close(fd);
}

}  // namespace

// One replacement of a file: the temporary file beside it, unnamed where the file system makes
// one (nothing is left behind when the program is killed on the way), and how it takes the
// file's place.
class TFileReplacement {
 public:
  TFileReplacement(const QString& FileName, QFileDevice::Permissions Permissions, TLinkAtName Link)
      : permissions_(Permissions), link_(Link) {
    const QString target = Link == TLinkAtName::WriteThrough ? FileBehindLinks(FileName) : FileName;
    target_ = QFile::encodeName(target);
    folder_ = QFile::encodeName(QFileInfo(target).path());
  }
  ~TFileReplacement() { Discard(); }
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Makes the temporary file: with a name when the writer needs one, else unnamed if it can be.
  bool Create(bool Named, QString& Reason) {
    struct stat former {};
    const bool exists = ::lstat(target_.constData(), &former) == 0;
    // A name the folder cannot take fails before anything is written.
    if (!exists && errno == ENAMETOOLONG) return Fail(ENAMETOOLONG, Reason);
    if (exists && S_ISDIR(former.st_mode)) return Fail(EISDIR, Reason);
    // A file the user may not write is not replaced behind its back.
    if (exists && link_ == TLinkAtName::WriteThrough && ::access(target_.constData(), W_OK) != 0)
      return Fail(errno, Reason);
    mode_t mode = 0;
    bool setMode = true;
    if (permissions_)
      mode = ModeOf(permissions_);
    else if (exists && S_ISREG(former.st_mode))
      mode = former.st_mode & 0777;
    else
      setMode = false;  // the default of a new file, under the process's umask
    // A file whose mode is set afterwards is made readable by its owner alone until then.
    const mode_t createMode = setMode ? S_IRUSR | S_IWUSR : 0666;

    if (!Named && ::access("/proc/self/fd", X_OK) == 0) {
      fd_ = ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode);
      // A file system without unnamed files takes a named one.
      if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(errno, Reason);
    }
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
      temporary_ = NameBeside();
      fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
      if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        if (error != EEXIST) return Fail(error, Reason);
      }
    }
    if (fd_ < 0) return Fail(EEXIST, Reason);
    // A file system without modes keeps its own (that is no failure).
    if (setMode) (void)::fchmod(fd_, mode);
    return true;
  }

  bool Write(const QByteArray& Bytes, QString& Reason) {
    for (qsizetype done = 0; done < Bytes.size();) {
      const ssize_t n = ::write(fd_, Bytes.constData() + done, static_cast<size_t>(Bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Fail(n < 0 ? errno : EIO, Reason);
      done += n;
    }
    return true;
  }

  // Syncs the temporary file once and puts it in the file's place, then syncs the folder. A writer
  // that writes the file by its name writes into the file made for it, so that the descriptor
  // kept here syncs what it wrote.
  bool Commit(QString& Reason) {
    if (SyncRetried(fd_) != 0) return Fail(errno, Reason);
    if (temporary_.isEmpty()) {
      // The unnamed file gets the file's name where there is none yet, else a name beside it
      // from which it replaces the file.
      const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target_.constData(), AT_SYMLINK_FOLLOW) == 0) {
        Close();
        SyncFolder(folder_);
        return true;
      }
      if (errno != EEXIST) return Fail(errno, Reason);
      for (int attempt = 0; temporary_.isEmpty() && attempt < 100; ++attempt) {
        const QByteArray name = NameBeside();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
          temporary_ = name;
        else if (errno != EEXIST)
          return Fail(errno, Reason);
      }
      if (temporary_.isEmpty()) return Fail(EEXIST, Reason);
    }
    // Once synced, the bytes are on the disk: a close cannot lose them.
    Close();
    if (::rename(temporary_.constData(), target_.constData()) != 0) return Fail(errno, Reason);
    temporary_.clear();
    SyncFolder(folder_);
    return true;
  }

  QString TemporaryName() const { return QFile::decodeName(temporary_); }

 private:
  // A new name in the file's folder for the temporary file: the file's name and a random suffix,
  // the name cut short, at the end of a character, where both would be longer than the folder
  // takes (a file whose name is near that limit is replaced as well as any other).
  QByteArray NameBeside() const {
    const QByteArray suffix = RandomSuffix();
    const qsizetype start = target_.lastIndexOf('/') + 1;
    qsizetype kept = target_.size() - start;
    const qsizetype room = LongestName(folder_) - suffix.size();
    if (kept > room) {
      kept = room > 0 ? room : 0;
      while (kept > 0 && (static_cast<unsigned char>(target_[start + kept]) & 0xC0) == 0x80) --kept;
    }
    return target_.left(start + kept) + suffix;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Discard() {
    Close();
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
  }

  bool Fail(int Error, QString& Reason) {
    Reason = QString::fromLocal8Bit(std::strerror(Error));
    Discard();
    return false;
  }

  QByteArray target_;
  QByteArray folder_;
  QByteArray temporary_;  // empty while the temporary file has no name
  QFileDevice::Permissions permissions_;
  TLinkAtName link_;
  int fd_ = -1;
};

bool SaveFileAtOnce(const QString& FileName, const QByteArray& Bytes, QString& Reason,
                    QFileDevice::Permissions Permissions, TLinkAtName Link) {
  TFileReplacement replacement(FileName, Permissions, Link);
  return replacement.Create(false, Reason) && replacement.Write(Bytes, Reason) && replacement.Commit(Reason);
}

TFileAtOnce::TFileAtOnce(const QString& FileName, QFileDevice::Permissions Permissions)
    : replacement_(std::make_unique<TFileReplacement>(FileName, Permissions, TLinkAtName::WriteThrough)) {}

TFileAtOnce::~TFileAtOnce() = default;

bool TFileAtOnce::Open(QString& Reason) { return replacement_->Create(true, Reason); }

QString TFileAtOnce::TemporaryName() const { return replacement_->TemporaryName(); }

bool TFileAtOnce::Commit(QString& Reason) { return replacement_->Commit(Reason); }
