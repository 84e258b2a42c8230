#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, and nothing when
# all of it is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qtbase5-dev qtmultimedia5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools
  zlib1g-dev rapidjson-dev libopencv-dev libeasyloggingpp-dev
  libusb-1.0-0-dev libssl-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps imagemagick fonts-liberation
  sigrok-cli tshark python3 python3-pyvisa-py python3-serial python3-crcmod python3-crccheck
  python3-pandas python3-numpy python3-grpcio python3-protobuf gtkwave octave
  libqt5multimedia5-plugins pulseaudio sox libsox-fmt-pulse
  libjpeg-turbo-progs ffmpeg dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
