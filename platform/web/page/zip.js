// A ZIP archive of [name, Uint8Array] pairs, stored without compression, as a Blob.
const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const b of bytes)
    c = crcTable[(c ^ b) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

export function zip(files) {
  const parts = [], central = [];
  let offset = 0;
  for (const [name, data] of files) {
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(data);
    const header = (signature, extra) => {
      const h = new DataView(new ArrayBuffer(extra ? 46 : 30));
      let p = 0;
      const u16 = v => { h.setUint16(p, v, true); p += 2; };
      const u32 = v => { h.setUint32(p, v, true); p += 4; };
      u32(signature);
      if (extra)
        u16(20);              // made by
      u16(20); u16(0); u16(0); // version needed, flags, stored
      u16(0); u16(0x21);       // time, date (1980-01-01)
      u32(crc); u32(data.length); u32(data.length);
      u16(nameBytes.length); u16(0);
      if (extra) {
        u16(0); u16(0); u16(0); u32(0); u32(offset);
      }
      return new Uint8Array(h.buffer);
    };
    const local = header(0x04034B50, false);
    parts.push(local, nameBytes, data);
    central.push(header(0x02014B50, true), nameBytes);
    offset += local.length + nameBytes.length + data.length;
  }
  const centralSize = central.reduce((n, a) => n + a.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054B50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)], {type: 'application/zip'});
}
