#pragma once

#include <cstdint>
#include <string>

// A serial line (a tty device or the slave side of a pseudo-terminal) in the
// form the oscilloscope link needs: raw 8N1 at a fixed rate, no hardware or
// XON/XOFF flow control, DTR and RTS held off, opened without becoming the
// controlling terminal and exclusive to this process. Reads and writes take a
// total time limit measured with poll(), the Linux form of the COM port's
// total time-outs.
namespace zqplatform {

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Closes what is open, then opens and configures path. False (closed) on
  // any failure; errorText says which step failed.
  bool Open(const std::string& path, int baud, std::string* errorText = nullptr);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to size bytes and returns as soon as size bytes arrived or
  // totalTimeoutMs passed since the call: the count read (0 on a time-out
  // with nothing read), -1 on an error of the line.
  int Read(void* buffer, int size, int totalTimeoutMs);
  // Waits up to totalTimeoutMs for input and returns what is there, at most
  // size bytes: the count, 0 on a time-out, -1 on an error or a hang-up.
  int ReadAvailable(void* buffer, int size, int totalTimeoutMs);
  // Reads one byte within totalTimeoutMs: 1, 0 on a time-out, -1 on error.
  int ReadByte(uint8_t* byte, int totalTimeoutMs) { return Read(byte, 1, totalTimeoutMs); }
  // Writes size bytes within totalTimeoutMs: the count written, -1 on error.
  int Write(const void* data, int size, int totalTimeoutMs);
  // Drops what was received and not read yet.
  void DiscardInput();
  void DiscardOutput();

  int Baud() const { return baud_; }

 private:
  int fd_ = -1;
  int baud_ = 0;
};

// Puts an open descriptor of a tty into raw 8N1 mode at baud (no echo, no
// line editing, no flow control). The simulated instruments use it for their
// side of a pseudo-terminal. False when the rate is not a standard one or the
// line refuses the settings.
bool ConfigureRawSerial(int fd, int baud);

}  // namespace zqplatform
