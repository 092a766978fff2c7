// Sharing a record as a link: the record's text compressed (deflate-raw) and written in
// base64url into the link's fragment ("#watch=..."), which the browser never sends to a
// server. Opening such a link plays the record. A record whose link would be too long for a
// message is refused with its size rather than given a link that breaks on the way.
'use strict';
var ZfShare = (function () {
  // The longest link fragment made: 48 KB of base64url, some 36 KB of compressed record (20
  // weeks of the computer against itself at its hardest compress to 16 KB).
  const kLongestFragment = 48 * 1024;
  // The most text a link may unpack to: a link is outside input, and a small one could
  // unpack to far more than any record.
  const kLongestRecord = 8 * 1024 * 1024;
  const kPrefix = '#watch=';

  async function pipeBytes(bytes, stream, limit) {
    const out = [];
    let size = 0;
    const reader = new Blob([bytes]).stream().pipeThrough(stream).getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw new Error('it unpacks to more than ' + (limit >> 20) + ' MB, more than any record');
      }
      out.push(value);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const part of out) { all.set(part, at); at += part.length; }
    return all;
  }

  function toBase64Url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('the link holds characters no record has');
    const base64 = text.replace(/-/g, '+').replace(/_/g, '/');
    const binary = atob(base64 + '='.repeat((4 - base64.length % 4) % 4));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The link that plays `text` on the page at `base` (the page's own address), or
  // { tooLarge: KB } when the record is too large for a link.
  async function linkFor(text, base) {
    const packed = await pipeBytes(new TextEncoder().encode(text),
                                   new CompressionStream('deflate-raw'), Infinity);
    const fragment = toBase64Url(packed);
    if (fragment.length > kLongestFragment) {
      return { tooLarge: Math.ceil(fragment.length / 1024), most: kLongestFragment / 1024 };
    }
    const url = new URL(base);
    url.search = '';
    url.hash = '';
    return { link: url.href + kPrefix + fragment };
  }

  // The record a fragment carries; null for a fragment that carries none; throws an Error
  // saying why for one that is damaged.
  async function recordOf(hash) {
    if (!hash || !hash.startsWith(kPrefix)) return null;
    const data = hash.slice(kPrefix.length);
    if (data.length > 4 * kLongestFragment) throw new Error('the link is longer than any shared record');
    let bytes;
    try {
      bytes = await pipeBytes(fromBase64Url(data), new DecompressionStream('deflate-raw'),
                              kLongestRecord);
    } catch (e) {
      throw new Error('the link is damaged (' + (e.message || e) + ')');
    }
    return new TextDecoder().decode(bytes);
  }

  return { linkFor: linkFor, recordOf: recordOf, kLongestFragment: kLongestFragment,
           kLongestRecord: kLongestRecord };
})();
