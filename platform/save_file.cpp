#include "platform/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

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

constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six letters or digits, at random.
QByteArray RandomName() {
  QByteArray name;
  for (int i = 0; i < 6; ++i) name.append(kNameLetters[QRandomGenerator::global()->bounded(int(sizeof kNameLetters - 1))]);
  return name;
}

QByteArray RandomSuffix() { return '.' + RandomName(); }

// True when Name is Stem, "." and six letters or digits, the form of RandomSuffix.
bool IsStemWithRandomSuffix(const char* Name, const QByteArray& Stem) {
  if (std::strncmp(Name, Stem.constData(), size_t(Stem.size())) != 0 || Name[Stem.size()] != '.') return false;
  const char* suffix = Name + Stem.size() + 1;
  if (std::strlen(suffix) != 6) return false;
  for (const char* c = suffix; *c; ++c)
    if (!std::strchr(kNameLetters, *c)) return false;
  return true;
}

// The name Name cut short, at the end of a character, to Room bytes at most.
QByteArray CutToRoom(const QByteArray& Name, qsizetype Room) {
  qsizetype kept = Name.size();
  if (kept > Room) {
    kept = Room > 0 ? Room : 0;
    while (kept > 0 && (static_cast<unsigned char>(Name[kept]) & 0xC0) == 0x80) --kept;
  }
  return Name.left(kept);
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

int LockRetried(int fd, int Operation) {
  int result;
  do result = ::flock(fd, Operation);
  while (result != 0 && errno == EINTR);
  return result;
}

// True while the folder open as fd still has the name Path.
bool StillNamed(int fd, const QByteArray& Path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::lstat(Path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// The names of the entries of the folder open as Folder, "." and ".." left out.
std::vector<QByteArray> EntriesOf(int Folder) {
  std::vector<QByteArray> names;
  const int own = ::dup(Folder);
  DIR* entries = own < 0 ? nullptr : ::fdopendir(own);
  if (!entries) {
    if (own >= 0) ::close(own);
    return names;
  }
  while (const dirent* entry = ::readdir(entries))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.emplace_back(entry->d_name);
  ::closedir(entries);
  return names;
}

// Removes the entry Name of the folder open as Folder, with all it holds where it is a folder; a
// symbolic link is removed, never followed. Entries that cannot be removed stay.
void RemoveEntry(int Folder, const char* Name, int Depth = 0) {
  if (::unlinkat(Folder, Name, 0) == 0 || (errno != EISDIR && errno != EPERM) || Depth > 16) return;
  const int inner = ::openat(Folder, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return;
  for (const QByteArray& name : EntriesOf(inner)) RemoveEntry(inner, name.constData(), Depth + 1);
  ::close(inner);
  ::unlinkat(Folder, Name, AT_REMOVEDIR);
}

// The file that a replacement replaces: its name (behind its links where it is written through
// them), its folder, and the mode that the new file gets.
class TReplacedFile {
 public:
  TReplacedFile(const QString& FileName, QFileDevice::Permissions Permissions, TLinkAtName Link)
      : permissions_(Permissions), link_(Link) {
    const QString target = Link == TLinkAtName::WriteThrough ? FileBehindLinks(FileName) : FileName;
    name_ = QFile::encodeName(target);
    folder_ = QFile::encodeName(QFileInfo(target).path());
  }

  // 0 when the name can take a new file, else the reason it cannot, before anything is made; then
  // the mode is known.
  int Check() {
    struct stat former {};
    const bool exists = ::lstat(name_.constData(), &former) == 0;
    // A name the folder cannot take fails before anything is written.
    if (!exists && errno == ENAMETOOLONG) return ENAMETOOLONG;
    if (exists && S_ISDIR(former.st_mode)) return EISDIR;
    // A file the user may not write is not replaced behind its back.
    if (exists && link_ == TLinkAtName::WriteThrough && ::access(name_.constData(), W_OK) != 0) return errno;
    if (permissions_)
      mode_ = ModeOf(permissions_);
    else if (exists && S_ISREG(former.st_mode))
      mode_ = former.st_mode & 0777;
    else
      setMode_ = false;  // the default of a new file, under the process's umask
    return 0;
  }

  // The mode a new temporary file is made with: a file whose mode is set afterwards is readable by
  // its owner alone until then.
  mode_t CreateMode() const { return setMode_ ? S_IRUSR | S_IWUSR : 0666; }
  // Gives the file its mode; a file system without modes keeps its own (that is no failure).
  void SetMode(int fd) const {
    if (setMode_) (void)::fchmod(fd, mode_);
  }

  const QByteArray& Name() const { return name_; }
  const QByteArray& Folder() const { return folder_; }
  QByteArray BaseName() const { return name_.mid(name_.lastIndexOf('/') + 1); }

  // A name in the file's folder: the file's name and Suffix, the name cut short, at the end of a
  // character, where both would be longer than the folder takes (a file whose name is near that
  // limit is replaced as well as any other).
  QByteArray NameBeside(const QByteArray& Suffix) const {
    return name_.left(name_.lastIndexOf('/') + 1) + CutToRoom(BaseName(), LongestName(folder_) - Suffix.size()) +
           Suffix;
  }

 private:
  QByteArray name_;
  QByteArray folder_;
  QFileDevice::Permissions permissions_;
  TLinkAtName link_;
  mode_t mode_ = 0;
  bool setMode_ = true;
};

bool Failed(int Error, QString& Reason) {
  Reason = QString::fromLocal8Bit(std::strerror(Error));
  return false;
}

}  // namespace

// One replacement of a file by bytes written here: the temporary file beside it, unnamed where the
// file system makes one (nothing is left behind when the program is killed on the way), and how
// it takes the file's place.
class TFileReplacement {
 public:
  TFileReplacement(const QString& FileName, QFileDevice::Permissions Permissions, TLinkAtName Link)
      : file_(FileName, Permissions, Link) {}
  ~TFileReplacement() { Discard(); }
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Makes the temporary file, unnamed if it can be.
  bool Create(QString& Reason) {
    if (const int error = file_.Check()) return Fail(error, Reason);
    if (::access("/proc/self/fd", X_OK) == 0) {
      fd_ = ::open(file_.Folder().constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, file_.CreateMode());
      // A file system without unnamed files takes a named one.
      if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(errno, Reason);
    }
    for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
      temporary_ = file_.NameBeside(RandomSuffix());
      fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_.CreateMode());
      if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        if (error != EEXIST) return Fail(error, Reason);
      }
    }
    if (fd_ < 0) return Fail(EEXIST, Reason);
    file_.SetMode(fd_);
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

  // Syncs the temporary file once and puts it in the file's place, then syncs the folder.
  bool Commit(QString& Reason) {
    if (SyncRetried(fd_) != 0) return Fail(errno, Reason);
    const QByteArray& target = file_.Name();
    if (temporary_.isEmpty()) {
      // The unnamed file gets the file's name where there is none yet, else a name beside it
      // from which it replaces the file.
      const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
      if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
        Close();
        SyncFolder(file_.Folder());
        return true;
      }
      if (errno != EEXIST) return Fail(errno, Reason);
      for (int attempt = 0; temporary_.isEmpty() && attempt < 100; ++attempt) {
        const QByteArray name = file_.NameBeside(RandomSuffix());
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
          temporary_ = name;
        else if (errno != EEXIST)
          return Fail(errno, Reason);
      }
      if (temporary_.isEmpty()) return Fail(EEXIST, Reason);
    }
    // Once synced, the bytes are on the disk: a close cannot lose them.
    Close();
    if (::rename(temporary_.constData(), target.constData()) != 0) return Fail(errno, Reason);
    temporary_.clear();
    SyncFolder(file_.Folder());
    return true;
  }

 private:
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
    Discard();
    return Failed(Error, Reason);
  }

  TReplacedFile file_;
  QByteArray temporary_;  // empty while the temporary file has no name
  int fd_ = -1;
};

// One replacement of a file by a writer that writes it by its name (TFileAtOnce): a file of the
// file's own name in a folder of this writer's own in the folder of temporaries beside the file.
// Every writer holds that folder (a shared lock) for as long as it writes; one that holds it
// alone knows that nothing in it belongs to a writer at work, and removes what writers that were
// killed on their way left.
class TFileReplacementByName {
 public:
  TFileReplacementByName(const QString& FileName, QFileDevice::Permissions Permissions)
      : file_(FileName, Permissions, TLinkAtName::WriteThrough), temporaries_(file_.NameBeside(".tmp")) {}
  ~TFileReplacementByName() { Discard(); }
  TFileReplacementByName(const TFileReplacementByName&) = delete;
  TFileReplacementByName& operator=(const TFileReplacementByName&) = delete;

  bool Create(QString& Reason) {
    if (const int error = file_.Check()) return Fail(error, Reason);
    for (int attempt = 0; temporariesFd_ < 0 && attempt < 100; ++attempt) {
      if (::mkdir(temporaries_.constData(), 0700) != 0 && errno != EEXIST) return Fail(errno, Reason);
      const int fd = ::open(temporaries_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        if (errno == ENOENT) continue;  // removed by the writer that held it last
        return Fail(errno, Reason);
      }
      if (LockRetried(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, temporaries_)) RemoveWhatWasLeft(fd);
      // Shared with the writers at work; the wait lasts only while one removes what was left. A
      // file system that does not lock is written as it would be with the lock.
      if (LockRetried(fd, LOCK_SH) == 0 && !StillNamed(fd, temporaries_)) {
        ::close(fd);
        continue;
      }
      temporariesFd_ = fd;
    }
    if (temporariesFd_ < 0) return Fail(ENOENT, Reason);
    for (int attempt = 0; ownFolder_.isEmpty() && attempt < 100; ++attempt) {
      const QByteArray name = RandomName();
      if (::mkdirat(temporariesFd_, name.constData(), 0700) == 0)
        ownFolder_ = name;
      else if (errno != EEXIST)
        return Fail(errno, Reason);
    }
    if (ownFolder_.isEmpty()) return Fail(EEXIST, Reason);
    temporary_ = temporaries_ + '/' + ownFolder_ + '/' + file_.BaseName();
    const int fd =
        ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, file_.CreateMode());
    if (fd < 0) return Fail(errno, Reason);
    file_.SetMode(fd);
    ::close(fd);
    return true;
  }

  // The writer wrote the file by its name, into the file made for it or into one of its own that
  // it put in that one's place: what has that name now is synced and takes the file's place.
  bool Commit(QString& Reason) {
    const int fd = ::open(temporary_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(errno, Reason);
    struct stat written {};
    if (::fstat(fd, &written) != 0 || !S_ISREG(written.st_mode)) {
      const int error = S_ISDIR(written.st_mode) ? EISDIR : EINVAL;
      ::close(fd);
      return Fail(error, Reason);
    }
    file_.SetMode(fd);
    const bool synced = SyncRetried(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!synced) return Fail(error, Reason);
    if (::rename(temporary_.constData(), file_.Name().constData()) != 0) return Fail(errno, Reason);
    SyncFolder(file_.Folder());
    Discard();
    return true;
  }

  QString TemporaryName() const { return QFile::decodeName(temporary_); }

 private:
  // Held alone: every entry of the folder of temporaries is what a writer left that was killed on
  // its way. Beside the file, the form this writer took before left an empty file of the file's
  // name with a random suffix, and the writer's own files of that name with a suffix more.
  void RemoveWhatWasLeft(int Temporaries) {
    for (const QByteArray& name : EntriesOf(Temporaries)) RemoveEntry(Temporaries, name.constData());
    const int folder = ::open(file_.Folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const std::vector<QByteArray> names = EntriesOf(folder);
    const auto isRegular = [folder](const QByteArray& name, bool empty) {
      struct stat st {};
      return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
             (!empty || st.st_size == 0);
    };
    for (const QByteArray& stem : names) {
      if (!IsStemWithRandomSuffix(stem.constData(), file_.BaseName()) || !isRegular(stem, true)) continue;
      for (const QByteArray& name : names)
        if (IsStemWithRandomSuffix(name.constData(), stem) && isRegular(name, false)) ::unlinkat(folder, name.constData(), 0);
      ::unlinkat(folder, stem.constData(), 0);
    }
    ::close(folder);
  }

  // Removes this writer's folder with all it holds; the last writer at work removes the folder of
  // temporaries.
  void Discard() {
    if (!ownFolder_.isEmpty()) RemoveEntry(temporariesFd_, ownFolder_.constData());
    ownFolder_.clear();
    temporary_.clear();
    if (temporariesFd_ < 0) return;
    if (LockRetried(temporariesFd_, LOCK_EX | LOCK_NB) == 0 && StillNamed(temporariesFd_, temporaries_))
      ::rmdir(temporaries_.constData());
    ::close(temporariesFd_);
    temporariesFd_ = -1;
  }

  bool Fail(int Error, QString& Reason) {
    Discard();
    return Failed(Error, Reason);
  }

  TReplacedFile file_;
  QByteArray temporaries_;  // the folder of temporaries
  QByteArray ownFolder_;    // this writer's folder in it
  QByteArray temporary_;    // the file the writer writes
  int temporariesFd_ = -1;  // held (locked shared) while this writer works
};

bool SaveFileAtOnce(const QString& FileName, const QByteArray& Bytes, QString& Reason,
                    QFileDevice::Permissions Permissions, TLinkAtName Link) {
  TFileReplacement replacement(FileName, Permissions, Link);
  return replacement.Create(Reason) && replacement.Write(Bytes, Reason) && replacement.Commit(Reason);
}

TFileAtOnce::TFileAtOnce(const QString& FileName, QFileDevice::Permissions Permissions)
    : replacement_(std::make_unique<TFileReplacementByName>(FileName, Permissions)) {}

TFileAtOnce::~TFileAtOnce() = default;

bool TFileAtOnce::Open(QString& Reason) { return replacement_->Create(Reason); }

QString TFileAtOnce::TemporaryName() const { return replacement_->TemporaryName(); }

bool TFileAtOnce::Commit(QString& Reason) { return replacement_->Commit(Reason); }
