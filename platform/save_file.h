#pragma once
// Writing a file whole: the bytes go to a temporary file beside it, which replaces the file only
// once every byte has been written and synced to the disk; then the folder is synced, so that a
// power cut after the call cannot bring the former file back. A write that fails on the way (a
// full disk, a quota, a folder that cannot be written, an I/O error) leaves the file as it was.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <memory>

// What is written when the name is a symbolic link: the file the link leads to (as an editor
// saves through a link), or a new file in the link's place, so that a link planted in a folder
// cannot lead the bytes to a file outside it.
enum class TLinkAtName { WriteThrough, Replace };

// Writes Bytes as the whole content of FileName, with Permissions where they are given (else those
// of the file it replaces, or the default). Returns false, with Reason set to the system's reason,
// when the file cannot be written; the file then keeps its former content (or stays absent).
bool SaveFileAtOnce(const QString& FileName, const QByteArray& Bytes, QString& Reason,
                    QFileDevice::Permissions Permissions = {}, TLinkAtName Link = TLinkAtName::WriteThrough);

// The same for a writer that opens the file by its name itself (a library given a path): it
// writes the file TemporaryName(), a new empty file of FileName's own name made by Open() (opening
// it by that name, as fopen with "w" does, or putting a file of its own in its place), and Commit()
// syncs what has that name then and puts it in FileName's place. Until then FileName keeps its
// former content; without a Commit the temporary file is removed when the object goes.
//
// The temporary file lies in a folder of this writer's own (the writer may put its own files
// beside it there) in "<FileName>.tmp", which is made beside the file readable by the user only
// and removed by the last writer at work. Each writer holds that folder while it writes; one that
// holds it alone removes what writers that were killed on their way left in it, and, beside the
// file, what this writer's former form left: an empty file "<FileName>.XXXXXX" and the files
// "<FileName>.XXXXXX.YYYYYY" its writer put beside it (six letters or digits each).
class TFileReplacementByName;

class TFileAtOnce {
 public:
  explicit TFileAtOnce(const QString& FileName, QFileDevice::Permissions Permissions = {});
  ~TFileAtOnce();
  TFileAtOnce(const TFileAtOnce&) = delete;
  TFileAtOnce& operator=(const TFileAtOnce&) = delete;

  // Makes the temporary file; false, with the system's reason, when it cannot be made.
  bool Open(QString& Reason);
  // The name of the temporary file, once Open() made it.
  QString TemporaryName() const;
  // Puts the temporary file in the file's place; false, with the system's reason, when that
  // fails (the file keeps its former content, the temporary file is removed).
  bool Commit(QString& Reason);

 private:
  std::unique_ptr<TFileReplacementByName> replacement_;
};
