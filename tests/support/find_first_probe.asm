; A DOS .COM program for the differential test of the services the tool uses: reads the
; file named on its command tail, one request per line, "<op> <path>", and writes one answer
; line for each to standard output. The ops:
;   N, D, F  find first with the mask 00h, 10h or 3Fh (the transfer area set before each):
;            "+ AA DDDD TTTT SSSSSSSS NAME" (attribute, date, time, size in hex, name) when
;            found, "- CCCC" (the error code in AX, hex) when not;
;   O        open for reading (3D00h), closed at once: "+" or "- CCCC";
;   C        change the current directory (3Bh): "+" or "- CCCC".
        org 100h

BUFFER_SIZE     equ 48000

start:
        ; The command tail: skip blanks, take the name up to a blank or the carriage return.
        mov si, 81h
.skip:  lodsb
        cmp al, ' '
        je .skip
        dec si
        mov dx, si
.name:  lodsb
        cmp al, ' '
        je .ended
        cmp al, 0Dh
        jne .name
.ended: mov byte [si-1], 0

        mov ax, 3D00h           ; open for reading
        int 21h
        jc fail
        mov bx, ax
        mov ah, 3Fh             ; read the whole list
        mov cx, BUFFER_SIZE - 1
        mov dx, list
        int 21h
        jc fail
        mov di, list
        add di, ax
        mov byte [di], 0        ; the list ends at a zero byte
        mov ah, 3Eh
        int 21h

        mov si, list
next_line:
        cmp byte [si], 0
        je done
        mov [line_start], si
        ; Cut the line at its line feed (and a carriage return before it).
.scan:  lodsb
        cmp al, 0
        je .last
        cmp al, 0Ah
        jne .scan
        mov byte [si-1], 0
        cmp si, [line_start]
        je .cut
        cmp byte [si-2], 0Dh
        jne .cut
        mov byte [si-2], 0
        jmp .cut
.last:  dec si                  ; stay on the final zero byte
.cut:   push si
        call probe_line
        pop si
        jmp next_line

done:   mov ax, 4C00h
        int 21h

fail:   mov ax, 4C01h
        int 21h

; Carries out the request at [line_start] and writes the answer line.
probe_line:
        mov si, [line_start]
        mov bl, [si]
        add si, 2               ; the op and its blank
        mov dx, si
        cmp bl, 'O'
        je .open
        cmp bl, 'C'
        je .chdir
        xor cx, cx
        cmp bl, 'N'
        je .find
        mov cx, 10h
        cmp bl, 'D'
        je .find
        mov cx, 3Fh
.find:  push dx
        push cx
        mov ah, 1Ah
        mov dx, dta
        int 21h
        pop cx
        pop dx
        mov ah, 4Eh
        int 21h
        jc .missing
        mov al, '+'
        call put_char
        call put_blank
        mov al, [dta+21]
        call put_hex_byte
        call put_blank
        mov ax, [dta+24]
        call put_hex_word
        call put_blank
        mov ax, [dta+22]
        call put_hex_word
        call put_blank
        mov ax, [dta+28]
        call put_hex_word
        mov ax, [dta+26]
        call put_hex_word
        call put_blank
        mov si, dta+30
.name:  lodsb
        cmp al, 0
        je .end
        call put_char
        jmp .name
.open:  mov ax, 3D00h
        int 21h
        jc .missing
        mov bx, ax
        mov ah, 3Eh
        int 21h
        jmp .done
.chdir: mov ah, 3Bh
        int 21h
        jc .missing
.done:  mov al, '+'
        call put_char
        jmp .end
.missing:
        push ax
        mov al, '-'
        call put_char
        call put_blank
        pop ax
        call put_hex_word
.end:   mov al, 0Dh
        call put_char
        mov al, 0Ah
        call put_char
        ret

put_blank:
        mov al, ' '
; Writes the character in AL to standard output.
put_char:
        push ax
        push bx
        push cx
        push dx
        mov [char], al
        mov ah, 40h
        mov bx, 1
        mov cx, 1
        mov dx, char
        int 21h
        pop dx
        pop cx
        pop bx
        pop ax
        ret

put_hex_word:
        push ax
        mov al, ah
        call put_hex_byte
        pop ax
put_hex_byte:
        push ax
        shr al, 4
        call put_hex_digit
        pop ax
put_hex_digit:
        push ax
        and al, 0Fh
        add al, '0'
        cmp al, '9'
        jbe .digit
        add al, 'A' - '9' - 1
.digit: call put_char
        pop ax
        ret

section .bss
char:       resb 1
line_start: resw 1
dta:        resb 43
list:       resb BUFFER_SIZE
